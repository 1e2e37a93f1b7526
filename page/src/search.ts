// Search over what the page holds: every word of the query (letters and
// digits apart, so "B123ABC" is three words), without diacritics and case,
// either anywhere in a document's code, name, folder and card fields, or
// at the start of a word of its text (textindex.ts).
// Results are ranked: a word on the card weighs most, then how often and
// how rarely the text has it; ties keep the tree's order.
// The index lives in the search engine (cautare.ts, in its worker): each
// load hands it the cards, in lots, and a query comes back as the numbers
// of the cards found.

import { CAMPURI } from './fields';
import { cere } from './cautator';
import type { Bucata } from './textindex';
import type { Act, ActFisa } from './state';

// The documents of the load being gathered, and of the loads the engine
// may still answer for (by load number).
let index: (Act | ActFisa)[] = [];
let gen = 0;
const incarcari = new Map<number, (Act | ActFisa)[]>([[0, []]]);

// Whether the engine holds the cards of some whole load yet: before that,
// finding nothing would say nothing.
let areFise = false;
export function cautabil(): boolean {
  return areFise;
}

export function golesteIndexul(): void {
  index = [];
}

// Archive documents and desk documents with a card come with their cards;
// the other desk documents with their name.
export function indexeaza(d: Act | ActFisa): void {
  index.push(d);
}

function textFisa(d: Act | ActFisa): string {
  const c = 'f' in d ? [d.folder?.nume ?? '', ...CAMPURI.map((k) => d.f[k])] : [];
  return [d.cod, d.nume, d.den, ...c].join(' ');
}

// Cards in a lot, and how long gathering one may hold the page.
const LOT = 4000;
const FELIE_MS = 10;

// Hands the engine the cards of the load just made, a lot at a time;
// `gata` once the engine searches them. A newer load stops an older one's.
export async function trimiteFise(gata: () => void): Promise<void> {
  const l = index;
  const g = ++gen;
  incarcari.set(g, l);
  let i = 0;
  for (let inceput = true; ; inceput = false) {
    const lot: string[] = [];
    const pana = performance.now() + FELIE_MS;
    for (; i < l.length && lot.length < 2 * LOT && performance.now() < pana; i++) lot.push(l[i].cale, textFisa(l[i]));
    const ultimul = i >= l.length;
    const r = cere('puneFise', g, inceput, lot, ultimul);
    if (ultimul) {
      const live = await r;
      if (live >= 1) areFise = true;
      // Only the load the engine searches and newer ones are kept.
      for (const k of incarcari.keys()) if (k < live) incarcari.delete(k);
      if (live === g) gata();
      return;
    }
    await new Promise((ok) => setTimeout(ok, 0));
    if (g !== gen) return;
  }
}

export interface Gasit {
  d: Act | ActFisa;
  inText: boolean; // some word was found in the document's text
  bucati?: Bucata[] | null; // the passage, once asked for
}

// Passages come with the first results; the others are asked for as they
// scroll into view.
export const CU_FRAGMENT = 40;

// The documents that hold every word of `q`, best first; null when a newer
// query was answered instead.
export async function cauta(q: string): Promise<Gasit[] | null> {
  const r = await cere('cauta', q, CU_FRAGMENT);
  if (!r) return null;
  const l = incarcari.get(r.gen);
  if (!l) return null;
  const out: Gasit[] = new Array(r.ordine.length);
  for (let i = 0; i < r.ordine.length; i++) {
    out[i] = { d: l[r.ordine[i]], inText: r.inText[i] === 1 };
    if (i < r.fragmente.length) out[i].bucati = r.fragmente[i];
  }
  return out;
}

export function fragmente(q: string, cai: string[]): Promise<(Bucata[] | null)[]> {
  return cere('fragmente', q, cai);
}
