// The tray: desk documents gathered in order and joined into one PDF on the
// desk. What the joining is doing, or how it ended, stays until the next
// joining, whatever views are shown meanwhile.

import { post, fetchBytes } from './api';
import { codPdf } from './pdfcod';
import { caJpeg, decodeaza } from './decodare';
import { DECODATE, extensie } from './fisiere';
import { h, mesaj } from './ui';
import { cereParola } from './parola';
import { S, deschideAct, eroare, incarca, anunta } from './state';

let numeTava = '';
let stareText = '';
let stareFel = '';
let inCurs = false;

function stareNoua(text: string, fel = 'lucreaza'): void {
  stareText = text;
  stareFel = fel;
  if (S.vedere === 'tava') anunta('centru');
}

export function inTava(cale: string): void {
  if (!S.tava.includes(cale)) S.tava.push(cale);
  mesaj('Pus în tavă.', 'ok');
  anunta('centru');
  anunta('panou');
}

export function vedereTava(): Node[] {
  const nume = h('input', { type: 'text', value: numeTava, placeholder: 'PDF unic', 'aria-label': 'Numele PDF-ului', 'data-t': 'nume-tava' }) as HTMLInputElement;
  nume.addEventListener('input', () => (numeTava = nume.value));
  const muta = (i: number, d: number) => {
    const j = i + d;
    if (j < 0 || j >= S.tava.length) return;
    [S.tava[i], S.tava[j]] = [S.tava[j], S.tava[i]];
    anunta('centru');
  };
  const randuri = S.tava.map((c, i) =>
    h(
      'li',
      { 'data-t': 'tava-rand', 'data-cale': c },
      h('span', { class: 'cod' }, String(i + 1)),
      h('span', { class: 'nume' }, c.slice(5)),
      h('button', { class: 'mic', 'aria-label': 'Mai sus', disabled: i === 0, title: i === 0 ? 'E deja primul' : 'Mai sus', onclick: () => muta(i, -1) }, '↑'),
      h('button', { class: 'mic', 'aria-label': 'Mai jos', disabled: i === S.tava.length - 1, title: i === S.tava.length - 1 ? 'E deja ultimul' : 'Mai jos', onclick: () => muta(i, 1) }, '↓'),
      h('button', { class: 'mic', 'aria-label': 'Scoate din tavă', onclick: () => { S.tava.splice(i, 1); anunta('centru'); } }, '✕'),
    ),
  );
  const stare = h('div', { class: `stare ${stareFel}`, 'data-t': 'stare-tava', role: 'status' }, stareFel === 'lucreaza' ? h('span', { class: 'rotita' }) : null, stareText);
  const buton = h(
    'button',
    {
      class: 'principal',
      'data-t': 'uneste',
      disabled: S.tava.length === 0 || inCurs,
      title: inCurs ? 'Se unesc deja actele din tavă' : S.tava.length ? '' : 'Tava e goală: pune acte în ea cu „Pune în tavă”',
    },
    'Unește într-un PDF pe masă',
  ) as HTMLButtonElement;
  buton.addEventListener('click', () => unesteTava(nume.value.trim()));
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

async function unesteTava(nume: string): Promise<void> {
  const cai = [...S.tava];
  if (!cai.length || inCurs) return;
  inCurs = true;
  try {
    stareNoua('Se citesc actele…');
    const bucati = [];
    for (const c of cai) {
      const bytes = await fetchBytes(c);
      if (!DECODATE.includes(extensie(c))) {
        bucati.push({ nume: c, bytes });
        continue;
      }
      // Every page of a TIFF, a HEIC photo: each a JPEG page.
      let pagini: Uint8Array[];
      try {
        pagini = await caJpeg(await decodeaza(bytes, extensie(c)));
      } catch (e) {
        throw new Error(`„${c.split('/').pop()}” nu se poate citi: ${e instanceof Error ? e.message : e}`);
      }
      for (const p of pagini) bucati.push({ nume: c, bytes: p });
    }
    stareNoua('Se unesc paginile…');
    const pdf = await (await codPdf()).unesteInPdf(bucati, cereParola);
    stareNoua('Se trimite PDF-ul la OLVI…');
    // The program adds ".pdf" itself.
    const r = await post<{ cale: string; nemutate: number }>('/api/pdfunic', { nume: nume.replace(/\.pdf$/i, ''), bucati: cai.join('\n') }, pdf);
    const rest = r.nemutate ? `; ${r.nemutate === 1 ? 'o bucată n-a putut merge' : `${r.nemutate} bucăți n-au putut merge`} la coș (deschise în alt program?)` : '';
    stareNoua(`Gata: ${r.cale.slice(5)} e pe masă${rest}.`, r.nemutate ? 'partial' : 'gata');
    mesaj(`PDF-ul unic e pe masă: ${r.cale.slice(5)}${rest}.`, r.nemutate ? 'eroare' : 'ok');
    S.tava = [];
    numeTava = '';
    await incarca();
    await deschideAct(r.cale);
  } catch (e) {
    const t = e instanceof Error ? e.message : String(e);
    stareNoua(`PDF-ul nu s-a făcut: ${t}`, 'partial');
    eroare(e, 'PDF-ul nu s-a făcut');
  } finally {
    inCurs = false;
    if (S.vedere === 'tava') anunta('centru');
  }
}
