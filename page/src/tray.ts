// The tray: desk documents gathered in order and joined into one PDF on the desk.

import { post, fetchBytes } from './api';
import { unesteInPdf } from './pdf';
import { h, mesaj } from './ui';
import { S, deschideAct, eroare, incarca, vede } from './state';

let numeTava = '';

export function inTava(cale: string): void {
  if (!S.tava.includes(cale)) S.tava.push(cale);
  mesaj('Pus în tavă.', 'ok');
  vede.centru();
  vede.panou();
}

export function vedereTava(): Node[] {
  const nume = h('input', { type: 'text', value: numeTava, placeholder: 'PDF unic', 'aria-label': 'Numele PDF-ului', 'data-t': 'nume-tava' }) as HTMLInputElement;
  nume.addEventListener('input', () => (numeTava = nume.value));
  const muta = (i: number, d: number) => {
    const j = i + d;
    if (j < 0 || j >= S.tava.length) return;
    [S.tava[i], S.tava[j]] = [S.tava[j], S.tava[i]];
    vede.centru();
  };
  const randuri = S.tava.map((c, i) =>
    h(
      'li',
      { 'data-t': 'tava-rand', 'data-cale': c },
      h('span', { class: 'cod' }, String(i + 1)),
      h('span', { class: 'nume' }, c.slice(5)),
      h('button', { class: 'mic', 'aria-label': 'Mai sus', disabled: i === 0, onclick: () => muta(i, -1) }, '↑'),
      h('button', { class: 'mic', 'aria-label': 'Mai jos', disabled: i === S.tava.length - 1, onclick: () => muta(i, 1) }, '↓'),
      h('button', { class: 'mic', 'aria-label': 'Scoate din tavă', onclick: () => { S.tava.splice(i, 1); vede.centru(); } }, '✕'),
    ),
  );
  const stare = h('div', { class: 'stare', 'data-t': 'stare-tava' });
  const buton = h('button', { class: 'principal', 'data-t': 'uneste', disabled: S.tava.length === 0 }, 'Unește într-un PDF pe masă') as HTMLButtonElement;
  buton.addEventListener('click', () => unesteTava(nume.value.trim(), buton, stare));
  return [
    h('h2', {}, 'Tava'),
    h(
      'p',
      { class: 'slab' },
      'Strânge aici acte de pe masă (PDF-uri și imagini) cu „+ tavă”, pune-le în ordine și unește-le într-un singur PDF. ' +
        'Bucățile merg la coș, iar fișa primei bucăți completate trece la PDF-ul nou.',
    ),
    randuri.length ? h('ol', { class: 'tava' }, randuri) : h('p', { class: 'slab' }, 'Tava e goală.'),
    h('div', { class: 'rand-form' }, h('label', {}, 'Numele PDF-ului: '), nume, buton),
    stare,
  ];
}

async function unesteTava(nume: string, buton: HTMLButtonElement, stare: HTMLElement): Promise<void> {
  const cai = [...S.tava];
  if (!cai.length) return;
  buton.disabled = true;
  try {
    stare.textContent = 'Citesc actele…';
    const bucati = [];
    for (const c of cai) bucati.push({ nume: c, bytes: await fetchBytes(c) });
    stare.textContent = 'Unesc paginile…';
    const pdf = await unesteInPdf(bucati);
    stare.textContent = 'Trimit PDF-ul la OLVI…';
    // The program adds ".pdf" itself.
    const r = await post<{ cale: string; nemutate: number }>('/api/pdfunic', { nume: nume.replace(/\.pdf$/i, ''), bucati: cai.join('\n') }, pdf);
    stare.textContent = `Gata: ${r.cale}`;
    mesaj(`PDF-ul unic e pe masă: ${r.cale.slice(5)}${r.nemutate ? `; ${r.nemutate} bucăți n-au putut merge la coș (deschise în alt program?)` : ''}.`, r.nemutate ? 'eroare' : 'ok');
    S.tava = [];
    numeTava = '';
    await incarca();
    deschideAct(r.cale);
  } catch (e) {
    stare.textContent = '';
    eroare(e, 'PDF-ul nu s-a făcut');
  } finally {
    buton.disabled = false;
  }
}
