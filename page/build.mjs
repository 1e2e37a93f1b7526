// Bundles src/main.ts with esbuild and inlines the script and the styles into
// one HTML file, dist/olvi.html: the OLVI program serves that single file and
// nothing else, so nothing may be fetched at run time.
import { build } from 'esbuild';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const src = (f) => path.join(here, 'src', f);

const result = await build({
  entryPoints: [src('main.ts')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome110', 'edge110'],
  loader: { '.ttf': 'base64' },
  legalComments: 'none',
  write: false,
  logLevel: 'warning',
});

let js = result.outputFiles[0].text;
// A literal "</script" inside the code would close the inline script early.
js = js.replace(/<\/script/gi, '<\\/script');
const css = await readFile(src('style.css'), 'utf8');
const template = await readFile(src('index.html'), 'utf8');

const html = template
  .replace('/*STYLE*/', () => css)
  .replace('/*SCRIPT*/', () => js);

await mkdir(path.join(here, 'dist'), { recursive: true });
await writeFile(path.join(here, 'dist', 'olvi.html'), html);
console.log(`dist/olvi.html: ${(html.length / 1024).toFixed(0)} KiB`);
