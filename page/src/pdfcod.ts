// The PDF code (pdf-lib, fontkit and the list font, most of the page's
// size) sits in the page as text and is run only when a PDF is first made,
// so the page is usable before it is parsed.

import type * as Pdf from './pdf';

declare global {
  interface Window {
    OLVI_PDF?: typeof Pdf;
  }
}

let modul: Promise<typeof Pdf> | null = null;

export function codPdf(): Promise<typeof Pdf> {
  modul ??= new Promise((ok, fail) => {
    if (window.OLVI_PDF) return ok(window.OLVI_PDF);
    const text = document.getElementById('cod-pdf')?.textContent;
    if (!text) return fail(new Error('partea de PDF lipsește din pagină'));
    const s = document.createElement('script');
    s.textContent = text;
    document.head.appendChild(s);
    if (window.OLVI_PDF) ok(window.OLVI_PDF);
    else fail(new Error('partea de PDF a paginii nu a pornit'));
  });
  return modul;
}
