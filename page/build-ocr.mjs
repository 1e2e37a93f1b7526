// Makes dist/ocr/, the text-reading engine's folder that ships beside the
// program (which serves it under /ocr/): the engine module (src/ocr/motor.ts
// with pdf.js and tesseract.js bundled), pdf.js's worker and data, the
// Tesseract worker and its WebAssembly cores, the Romanian language data
// from Debian's tesseract-ocr-ron, and the licences of all of them.
// Nothing is fetched at run time: the page finds everything here.
import { build } from 'esbuild';
import { copyFile, cp, mkdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const mod = (...p) => path.join(here, 'node_modules', ...p);
const out = path.join(here, 'dist', 'ocr');
// Debian's tesseract-ocr-ron (scripts/deps.sh installs it).
const TESSDATA = process.env.OLVI_TESSDATA || '/usr/share/tesseract-ocr/5/tessdata';

const limba = path.join(TESSDATA, 'ron.traineddata');
try {
  await stat(limba);
} catch {
  throw new Error(`${limba} missing: apt-get install tesseract-ocr-ron (or set OLVI_TESSDATA)`);
}

await rm(out, { recursive: true, force: true });
await mkdir(path.join(out, 'licente'), { recursive: true });

// The engine, and the decoders of HEIC/HEIF and TIFF for the page and the
// engine alike; libheif stays in files of its own (LGPL: replaceable as
// it is).
for (const nume of ['motor', 'imagini']) {
  await build({
    entryPoints: [path.join(here, 'src', 'ocr', `${nume}.ts`)],
    outfile: path.join(out, `${nume}.mjs`),
    bundle: true,
    minify: true,
    format: 'esm',
    platform: 'browser',
    target: ['chrome120', 'edge120'],
    legalComments: 'none',
    logLevel: 'warning',
  });
}

const copii = [
  [mod('pdfjs-dist', 'build', 'pdf.worker.min.mjs'), 'pdf.worker.min.mjs'],
  [mod('tesseract.js', 'dist', 'worker.min.js'), 'worker.min.js'],
  [limba, 'ron.traineddata'],
  [mod('pdfjs-dist', 'LICENSE'), 'licente/pdfjs-dist.txt'],
  [mod('tesseract.js', 'LICENSE.md'), 'licente/tesseract.js.txt'],
  [mod('tesseract.js-core', 'LICENSE'), 'licente/tesseract.js-core.txt'],
  ['/usr/share/doc/tesseract-ocr-ron/copyright', 'licente/tesseract-ocr-ron.txt'],
  [mod('libheif-js', 'libheif-wasm', 'libheif.js'), 'libheif.js'],
  [mod('libheif-js', 'libheif-wasm', 'libheif.wasm'), 'libheif.wasm'],
  [mod('libheif-js', 'libheif-wasm', 'LICENSE'), 'licente/libheif.txt'],
  [mod('libheif-js', 'LICENSE'), 'licente/libheif-js.txt'],
  [mod('utif2', 'LICENSE'), 'licente/utif2.txt'],
  [mod('pako', 'LICENSE'), 'licente/pako.txt'],
];
// The cores that read text only (LSTM): the engine picks the fastest one
// the browser can run; each loads its .wasm from beside itself.
for (const v of ['relaxedsimd-lstm', 'simd-lstm', 'lstm']) {
  for (const ext of ['js', 'wasm']) copii.push([mod('tesseract.js-core', `tesseract-core-${v}.${ext}`), `tesseract-core-${v}.${ext}`]);
}
for (const [din, la] of copii) await copyFile(din, path.join(out, la));
// pdf.js: CMaps for text in CJK-encoded fonts, the standard fonts for
// pages drawn for OCR, its WebAssembly image decoders and colour profiles.
await cp(mod('pdfjs-dist', 'cmaps'), path.join(out, 'cmaps'), { recursive: true });
await cp(mod('pdfjs-dist', 'standard_fonts'), path.join(out, 'standard_fonts'), { recursive: true });
await cp(mod('pdfjs-dist', 'wasm'), path.join(out, 'wasm'), { recursive: true });
await cp(mod('pdfjs-dist', 'iccs'), path.join(out, 'iccs'), { recursive: true });

const versiuni = {};
for (const p of ['pdfjs-dist', 'tesseract.js', 'tesseract.js-core', 'libheif-js', 'utif2', 'pako']) {
  versiuni[p] = JSON.parse(await readFile(mod(p, 'package.json'), 'utf8')).version;
}
await writeFile(
  path.join(out, 'CITESTE.txt'),
  [
    'Folderul ocr: citirea textului din acte (OCR in limba romana), folosit de pagina OLVI.',
    'Sta langa olvi.exe. Fara el, cautarea merge doar in fise si in textele citite deja.',
    '',
    `pdf.js ${versiuni['pdfjs-dist']}, tesseract.js ${versiuni['tesseract.js']}, tesseract.js-core ${versiuni['tesseract.js-core']},`,
    'date de limba romana din pachetul Debian tesseract-ocr-ron.',
    `Pozele HEIC/HEIF: libheif (libheif-js ${versiuni['libheif-js']}, LGPL-3.0; libheif.js si libheif.wasm se pot inlocui cu alta versiune).`,
    `Scanarile TIFF: UTIF (utif2 ${versiuni['utif2']}, MIT) cu pako ${versiuni['pako']} (MIT si Zlib).`,
    'Licentele sunt in licente/.',
    '',
  ].join('\r\n'),
);
console.log('dist/ocr/: made');
