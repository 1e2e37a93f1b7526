// Search over what the page holds: every word of the query (letters and
// digits apart, so "B123ABC" is three words), without diacritics and case,
// either anywhere in a document's code, name, folder and card fields, or
// at the start of a word of its text (textindex.ts).
// Results are ranked: a word on the card weighs most, then how often and
// how rarely the text has it; ties keep the tree's order.

import { CAMPURI } from './fields';
import { AMPRENTE, TEXTE, cuvinteIntrebare, pliaza } from './textindex';
import type { Act, ActFisa } from './state';

interface Intrare {
  d: Act | ActFisa;
  t?: string; // the folded card text, made at the first search (20,000 of
  // them would delay the first view of the cabinet)
}

let index: Intrare[] = [];

export function golesteIndexul(): void {
  index = [];
}

// Archive documents and desk documents with a card come with their cards;
// the other desk documents with their name.
export function indexeaza(d: Act | ActFisa): void {
  index.push({ d });
}

function textFisa(x: Intrare): string {
  if (x.t === undefined) {
    const d = x.d;
    const c = 'f' in d ? [d.folder?.nume ?? '', ...CAMPURI.map((k) => d.f[k])] : [];
    x.t = pliaza([d.cod, d.nume, d.den, ...c].join(' '));
  }
  return x.t;
}

export interface Gasit {
  d: Act | ActFisa;
  scor: number;
  inText: boolean; // some word was found in the document's text
}

// What one query word on the card weighs against its text's score (a
// rare word's BM25 score in a short text is about 5 to 10).
const PE_FISA = 12;

// The documents that hold every word of `q`, best first.
export function cauta(q: string): Gasit[] {
  const cuvinte = cuvinteIntrebare(q);
  if (!cuvinte.length) return [];
  const scoruri = cuvinte.map((w) => TEXTE.scor(w));
  const out: Gasit[] = [];
  for (const x of index) {
    const id = TEXTE.id(AMPRENTE.get(x.d.cale) ?? '');
    let scor = 0;
    let inText = false;
    let toate = true;
    for (let i = 0; i < cuvinte.length && toate; i++) {
      const s = id >= 0 && scoruri[i] ? scoruri[i]![id] : 0;
      const peFisa = textFisa(x).includes(cuvinte[i]);
      if (s > 0) inText = true;
      if (!peFisa && !(s > 0)) toate = false;
      scor += (peFisa ? PE_FISA : 0) + s;
    }
    if (toate) out.push({ d: x.d, scor, inText });
  }
  // A stable sort keeps the tree's order among equals.
  return out.sort((a, b) => b.scor - a.scor);
}
