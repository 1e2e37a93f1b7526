// Printable lists: made as PDFs in the page, opened by the program.

import { post } from './api';
import { codPdf } from './pdfcod';
import type { Lista } from './pdf';
import { mesaj } from './ui';
import { eroare } from './state';

export async function trimiteLista(l: Lista, nume: string): Promise<void> {
  try {
    const pdf = await (await codPdf()).facListaPdf(l);
    await post('/api/pdflista', { nume }, pdf);
    mesaj(`Lista „${nume}” s-a deschis.`, 'ok');
  } catch (e) {
    eroare(e, 'Lista nu s-a făcut');
  }
}
