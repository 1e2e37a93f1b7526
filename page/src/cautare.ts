// The search engine: the index of the cards and of the texts, the passages
// shown in the results, each document's fingerprint from the cabinet's
// listing, and what search cannot read. It runs in a worker (lucrator.ts),
// so a large cabinet's texts go in without holding the page; where no
// worker can run, on the page itself (cautator.ts). Data in, data out: no
// page, no DOM.

import { IndexText, cuvinteIntrebare, fragment, pliaza, pregatesteTabele } from './textindex';
import type { Bucata } from './textindex';

// A refusal of the program, handed to the page as it came.
export interface Refuz {
  refuz: { ok: false; motiv: string; eroare?: string };
}
function refuz(motiv: string): Refuz {
  return { refuz: { ok: false, motiv } };
}
const NU_RASPUNDE = 'OLVI nu răspunde (programul e pornit?)';

// Without splitting the path: asked of every document of the listing.
export function extensie(cale: string): string {
  const p = cale.lastIndexOf('.');
  return p < 0 || p < cale.lastIndexOf('/') ? '' : cale.slice(p + 1).toLowerCase();
}

// The types the reading reads (the engine's, known before it is loaded).
export const SE_CITESC = ['pdf', 'txt', 'jpg', 'jpeg', 'png', 'gif', 'bmp', 'webp', 'heic', 'heif', 'tif', 'tiff'];

// Work gives the thread back this often, so that a query (or, on the page
// itself, a click) waits at most this long while texts go in.
const FELIE_MS = 25;
const pauza = () => new Promise((ok) => setTimeout(ok, 0));

// ---------------------------------------------------------------- cards

// The cards of the last load, in the tree's order (ties keep it), and the
// load they came with; a load's cards come in lots and replace the old
// ones with the last lot. Once folded, all of them are one text, each
// card's after a separator no query word holds, so that a query word is
// looked for in one pass over every card.
let cai: string[] = [];
let brute: string[] = [];
let fiseGen = 0;
let noiCai: string[] = [];
let noiBrute: string[] = [];
let noiGen = -1;
let pliate: string[] = [];
let tot = '';
let inceputuri = new Int32Array(0); // where each card begins in `tot`, and its end
let gataTot = false;

export async function puneFise(gen: number, inceput: boolean, lot: string[], gata: boolean): Promise<number> {
  if (inceput) {
    noiCai = [];
    noiBrute = [];
    noiGen = gen;
  }
  if (gen !== noiGen) return fiseGen;
  for (let i = 0; i + 1 < lot.length; i += 2) {
    noiCai.push(lot[i]);
    noiBrute.push(lot[i + 1]);
  }
  if (gata) {
    cai = noiCai;
    brute = noiBrute;
    fiseGen = gen;
    noiCai = [];
    noiBrute = [];
    noiGen = -1;
    pliate = [];
    tot = '';
    gataTot = false;
    textPentru = new Int32Array(0);
    void pliazaFise(cai);
  }
  return fiseGen;
}

// Folded ahead of the first query, a slice at a time; a query before the
// end folds the rest.
async function pliazaFise(l: string[]): Promise<void> {
  await pregatesteTabele();
  while (l === cai && !gataTot) {
    const pana = performance.now() + FELIE_MS;
    while (pliate.length < brute.length && performance.now() < pana) pliazaUrmatoarea();
    if (pliate.length === brute.length) uneste();
    else await pauza();
  }
}

function pliazaUrmatoarea(): void {
  const i = pliate.length;
  pliate.push(pliaza(brute[i]));
  brute[i] = '';
}

function uneste(): void {
  while (pliate.length < brute.length) pliazaUrmatoarea();
  const n = pliate.length;
  inceputuri = new Int32Array(n + 1);
  let la = 0;
  for (let i = 0; i < n; i++) {
    inceputuri[i] = la;
    la += pliate[i].length + 1;
  }
  inceputuri[n] = la;
  tot = pliate.join('\u0001') + '\u0001';
  pliate = [];
  brute = [];
  gataTot = true;
}

// The cards that hold `w` somewhere, marked in `pe`.
function peFise(w: string, pe: Uint8Array): void {
  const n = cai.length;
  for (let p = tot.indexOf(w); p >= 0; ) {
    // The card of position p: the last one beginning at or before it.
    let lo = 0;
    let hi = n - 1;
    while (lo < hi) {
      const m = (lo + hi + 1) >> 1;
      if (inceputuri[m] <= p) lo = m;
      else hi = m - 1;
    }
    pe[lo] = 1;
    p = tot.indexOf(w, inceputuri[lo + 1]);
  }
}

// ---------------------------------------------------------------- texts

// Every text known, and the fingerprint of each document's content by its
// path (from the cabinet's listing).
const TEXTE = new IndexText();
const AMPRENTE = new Map<string, string>();
// Each card's text number, worked out again after the texts or the
// fingerprints changed.
let textPentru = new Int32Array(0);
let versiune = 0;
let versiuneText = -1;
function texteFise(): Int32Array {
  if (textPentru.length !== cai.length || versiuneText !== versiune) {
    textPentru = new Int32Array(cai.length);
    for (let k = 0; k < cai.length; k++) textPentru[k] = TEXTE.id(AMPRENTE.get(cai[k]) ?? '');
    versiuneText = versiune;
  }
  return textPentru;
}
const inNor = new Set<string>(); // paths only in the cloud

// The stored texts, read from the answer as it arrives, one element at a
// time, and put into the index in slices: the answer (tens or hundreds of
// MB for a large cabinet) is never held whole, nor parsed at once.
export async function incarcaTexte(url: string): Promise<void> {
  await pregatesteTabele();
  let r: Response;
  try {
    r = await fetch(url, { cache: 'no-store' });
  } catch {
    throw refuz(NU_RASPUNDE);
  }
  const neinteles = refuz(`răspuns neînțeles de la OLVI (${r.status})`);
  let pana = performance.now() + FELIE_MS;
  try {
    for await (const e of elemente(r)) {
      if (typeof e === 'object' && e && 'refuz' in e) throw e;
      const x = JSON.parse(e as string) as { amprenta: string; fel: string; text: string };
      TEXTE.pune(x.amprenta, x.text, x.fel);
      versiune++;
      if (performance.now() > pana) {
        await pauza();
        pana = performance.now() + FELIE_MS;
      }
    }
  } catch (e) {
    if (e && typeof e === 'object' && 'refuz' in e) throw e;
    throw r.ok ? neinteles : refuz(NU_RASPUNDE);
  }
}

const CAP = '{"ok":true,"texte":[';

// The elements of the answer's list "texte", each as its JSON text; an
// answer of another shape (a refusal) is parsed whole and given as a
// refusal.
async function* elemente(r: Response): AsyncGenerator<string | Refuz> {
  const citit = r.body!.getReader();
  const dec = new TextDecoder();
  let buf = '';
  let inceput = false;
  for (;;) {
    const { value, done } = await citit.read();
    buf += done ? dec.decode() : dec.decode(value, { stream: true });
    if (!inceput) {
      if (buf.length < CAP.length && !done) continue;
      if (!buf.startsWith(CAP)) {
        for (let d = done; !d; ) {
          const x = await citit.read();
          d = x.done;
          buf += d ? dec.decode() : dec.decode(x.value, { stream: true });
        }
        const a = JSON.parse(buf);
        yield { refuz: a.ok === false ? a : { ok: false, motiv: `răspuns neînțeles de la OLVI (${r.status})` } };
        return;
      }
      buf = buf.slice(CAP.length);
      inceput = true;
    }
    let la = 0;
    for (;;) {
      while (la < buf.length && (buf[la] === ',' || buf[la] <= ' ')) la++;
      if (buf[la] === ']') return;
      const sf = la < buf.length ? sfarsitObiect(buf, la) : -1;
      if (sf < 0) break;
      yield buf.slice(la, sf);
      la = sf;
    }
    buf = buf.slice(la);
    if (done) throw new Error('incomplet');
  }
}

// The end (just past its "}") of the object that starts at `la`, whose
// values are all strings; -1 when it has not all arrived.
function sfarsitObiect(s: string, la: number): number {
  if (s[la] !== '{') throw new Error('neînțeles');
  let i = la + 1;
  for (;;) {
    const g = s.indexOf('"', i);
    const a = s.indexOf('}', i);
    if (a >= 0 && (g < 0 || a < g)) return a + 1;
    if (g < 0) return -1;
    // The string's end: a quote not escaped.
    let j = g + 1;
    for (;;) {
      const e = s.indexOf('"', j);
      if (e < 0) return -1;
      let k = e - 1;
      while (s.charCodeAt(k) === 92) k--;
      if ((e - 1 - k) % 2 === 0) {
        i = e + 1;
        break;
      }
      j = e + 1;
    }
  }
}

export interface Necitit {
  cale: string;
  motiv: string; // "cu parolă", "deteriorat", or the file type ("DOCX")
}

// What the cabinet's listing tells the page: what is left to read
// (path, fingerprint, again and again), how many documents have no
// fingerprint yet, how many are only in the cloud, whether the listing
// is complete, and what search cannot read.
export interface Listare {
  coada: string[];
  necunoscute: number;
  nor: number;
  complet: boolean;
  necitite: Necitit[];
}

export async function listeaza(url: string): Promise<Listare> {
  let r: { ok: boolean; acte: { cale: string; amprenta: string; nor?: boolean }[]; complet: boolean };
  try {
    r = await (await fetch(url, { cache: 'no-store' })).json();
  } catch {
    throw refuz(NU_RASPUNDE);
  }
  if (!r.ok) throw { refuz: r as unknown as Refuz['refuz'] };
  AMPRENTE.clear();
  inNor.clear();
  versiune++;
  const coada: string[] = [];
  const puse = new Set<string>();
  let necunoscute = 0;
  for (const a of r.acte) {
    // Only in the cloud: a text read earlier still counts for search, but
    // the document is not fetched.
    if (a.nor) {
      inNor.add(a.cale);
      if (a.amprenta) AMPRENTE.set(a.cale, a.amprenta);
      continue;
    }
    if (!a.amprenta) {
      necunoscute++;
      continue;
    }
    AMPRENTE.set(a.cale, a.amprenta);
    if (TEXTE.are(a.amprenta) || puse.has(a.amprenta) || !SE_CITESC.includes(extensie(a.cale))) continue;
    puse.add(a.amprenta);
    coada.push(a.cale, a.amprenta);
  }
  necititeAcum = calculeazaNecitite();
  return { coada, necunoscute, nor: inNor.size, complet: r.complet, necitite: necititeAcum };
}

let necititeAcum: Necitit[] = [];

// Once per listing and per text that changes it, not per query.
function calculeazaNecitite(): Necitit[] {
  const out: Necitit[] = [];
  for (const [cale, amp] of AMPRENTE) {
    if (inNor.has(cale)) continue;
    const ext = extensie(cale);
    if (!SE_CITESC.includes(ext)) out.push({ cale, motiv: ext ? ext.toUpperCase() : 'fără tip' });
    else {
      const fel = TEXTE.fel(amp);
      if (fel === 'parola') out.push({ cale, motiv: 'cu parolă' });
      else if (fel === 'eroare') out.push({ cale, motiv: 'deteriorat' });
    }
  }
  return out;
}

// A text read on the page goes in; the list of what search cannot read
// when it changed with it, else null.
export function puneText(amp: string, text: string, fel: string): Necitit[] | null {
  const inainte = TEXTE.fel(amp);
  TEXTE.pune(amp, text, fel);
  versiune++;
  const conteaza = (f: string | undefined) => f === 'parola' || f === 'eroare';
  if (!conteaza(inainte) && !conteaza(fel)) return null;
  necititeAcum = calculeazaNecitite();
  return necititeAcum;
}

export function areText(amp: string): boolean {
  return TEXTE.are(amp);
}

// How a document's text was read, when it was ('parola': it needs its
// password), and its fingerprint.
export function felText(cale: string): { amp?: string; fel?: string } {
  const amp = AMPRENTE.get(cale);
  return { amp, fel: amp === undefined ? undefined : TEXTE.fel(amp) };
}

// ---------------------------------------------------------------- search

// What one query word on the card weighs against its text's score (a
// rare word's BM25 score in a short text is about 5 to 10).
const PE_FISA = 12;

// The cards found, best first: their numbers in the load `gen`, whether
// some word was in the text, and the passages of the first `nFragmente`.
export interface Rezultat {
  gen: number;
  ordine: Int32Array;
  inText: Uint8Array;
  fragmente: (Bucata[] | null)[];
}

// The documents that hold every word of `q`: each word either anywhere in
// the card's text or at the start of a word of the document's text.
export function cauta(q: string, nFragmente: number): Rezultat {
  const cuvinte = cuvinteIntrebare(q);
  if (!cuvinte.length) return { gen: fiseGen, ordine: new Int32Array(0), inText: new Uint8Array(0), fragmente: [] };
  if (!gataTot) uneste();
  const n = cai.length;
  const ids = texteFise();
  const scor = new Float64Array(n);
  const viu = new Uint8Array(n).fill(1); // every word so far is there
  const inText = new Uint8Array(n);
  const pe = new Uint8Array(n);
  for (const w of cuvinte) {
    const st = TEXTE.scor(w);
    pe.fill(0);
    peFise(w, pe);
    for (let k = 0; k < n; k++) {
      if (!viu[k]) continue;
      const s = st && ids[k] >= 0 ? st[ids[k]] : 0;
      if (!pe[k] && !(s > 0)) viu[k] = 0;
      else {
        scor[k] += (pe[k] ? PE_FISA : 0) + s;
        if (s > 0) inText[k] = 1;
      }
    }
  }
  // Best first, ties in the tree's order: the score (to a millionth of a
  // point) and the card's number in one key, sorted as numbers.
  let m = 0;
  for (let k = 0; k < n; k++) if (viu[k]) m++;
  const chei = new Float64Array(m);
  let j = 0;
  let max = 0;
  for (let k = 0; k < n; k++) if (viu[k] && scor[k] > max) max = scor[k];
  const loc = 2 ** Math.ceil(Math.log2(n + 1));
  const pas = Math.min(1e6, 2 ** 52 / loc / (max + 1));
  for (let k = 0; k < n; k++) if (viu[k]) chei[j++] = Math.round((max - scor[k]) * pas) * loc + k;
  chei.sort();
  const ordine = new Int32Array(m);
  const txt = new Uint8Array(m);
  for (let i = 0; i < m; i++) {
    const k = chei[i] % loc;
    ordine[i] = k;
    txt[i] = inText[k];
  }
  const fragmente: (Bucata[] | null)[] = [];
  for (let i = 0; i < Math.min(nFragmente, m); i++) fragmente.push(txt[i] ? pasaj(cai[ordine[i]], cuvinte) : null);
  return { gen: fiseGen, ordine, inText: txt, fragmente };
}
function pasaj(cale: string, cuvinte: string[]): Bucata[] | null {
  const text = TEXTE.text(AMPRENTE.get(cale) ?? '');
  return text ? fragment(text, cuvinte) : null;
}

// The passages of the query's words in the texts of these documents.
export function fragmente(q: string, cai: string[]): (Bucata[] | null)[] {
  const cuvinte = cuvinteIntrebare(q);
  return cai.map((c) => pasaj(c, cuvinte));
}
