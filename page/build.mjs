// Bundles the page with esbuild and inlines it into one HTML file,
// dist/olvi.html: the OLVI program serves that single file and nothing else,
// so nothing may be fetched at run time. Three bundles: the page itself
// (src/main.ts), the PDF code (src/pdf.ts, with pdf-lib, fontkit and
// the list font), which goes in as inert text that src/pdfcod.ts runs when
// a PDF is first made, so the browser does not parse it before the page
// can be used, and the search worker (src/lucrator.ts), also as text,
// from which the page makes its worker.
import { build } from 'esbuild';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const src = (f) => path.join(here, 'src', f);

async function bundle(entry, extra = {}) {
  const result = await build({
    entryPoints: [src(entry)],
    bundle: true,
    minify: true,
    format: 'iife',
    target: ['chrome110', 'edge110'],
    loader: { '.ttf': 'base64' },
    legalComments: 'none',
    write: false,
    logLevel: 'warning',
    ...extra,
  });
  // A literal "</script" inside the code would close the script early, and
  // "<!--" would change how the HTML parser looks for that end.
  return result.outputFiles[0].text.replace(/<\/script/gi, '<\\/script').replace(/<!--/g, '<\\!--');
}

const js = await bundle('main.ts');
const lucrator = await bundle('lucrator.ts');
const pdf = await bundle('pdf.ts', { globalName: 'OLVI_PDF' });
if (/OLVI_PDF\s*=/.test(js) || js.length > 400 * 1024) throw new Error('the PDF code leaked into the page bundle');
const css = await readFile(src('style.css'), 'utf8');
const template = await readFile(src('index.html'), 'utf8');
// The program's own icon (the one in olvi.exe) as the favicon, so the app
// window and the taskbar show it.
const icon = 'data:image/svg+xml;base64,' + (await readFile(src('olvi.svg'))).toString('base64');

const html = template
  .replace('<link rel="icon" href="data:,">', () => `<link rel="icon" href="${icon}">`)
  .replace('/*STYLE*/', () => css)
  .replace('/*PDF*/', () => pdf)
  .replace('/*LUCRATOR*/', () => lucrator)
  .replace('/*SCRIPT*/', () => js);

await mkdir(path.join(here, 'dist'), { recursive: true });
await writeFile(path.join(here, 'dist', 'olvi.html'), html);
console.log(`dist/olvi.html: ${(html.length / 1024).toFixed(0)} KiB (page ${(js.length / 1024).toFixed(0)} KiB, search worker ${(lucrator.length / 1024).toFixed(0)} KiB, PDF code ${(pdf.length / 1024).toFixed(0)} KiB)`);
