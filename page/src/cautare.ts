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

interface Fisa {
  cale: string;
  t: string; // the card's text, until it is folded
  p?: string; // folded
}

// The cards of the last load, in the tree's order (ties keep it), and the
// load they came with; a load's cards come in lots and replace the old
// ones with the last lot.
let fise: Fisa[] = [];
let fiseGen = 0;
let noi: Fisa[] = [];
let noiGen = -1;

export async function puneFise(gen: number, inceput: boolean, lot: string[], gata: boolean): Promise<number> {
  if (inceput) {
    noi = [];
    noiGen = gen;
  }
  if (gen !== noiGen) return fiseGen;
  for (let i = 0; i + 1 < lot.length; i += 2) noi.push({ cale: lot[i], t: lot[i + 1] });
  if (gata) {
    fise = noi;
    fiseGen = gen;
    noi = [];
    noiGen = -1;
    void pliazaFise(fise);
  }
  return fiseGen;
}

// Folded ahead of the first query, a slice at a time.
async function pliazaFise(l: Fisa[]): Promise<void> {
  await pregatesteTabele();
  for (let i = 0; i < l.length && l === fise; ) {
    const pana = performance.now() + FELIE_MS;
    for (; i < l.length && performance.now() < pana; i++) pliata(l[i]);
    await pauza();
  }
}

function pliata(x: Fisa): string {
  if (x.p === undefined) {
    x.p = pliaza(x.t);
    x.t = '';
  }
  return x.p;
}

// ---------------------------------------------------------------- texts

// Every text known, and the fingerprint of each document's content by its
// path (from the cabinet's listing).
const TEXTE = new IndexText();
const AMPRENTE = new Map<string, string>();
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
  const scoruri = cuvinte.map((w) => TEXTE.scor(w));
  const doc: number[] = []; // the card's number
  const scor: number[] = [];
  const inText: number[] = [];
  for (let k = 0; k < fise.length; k++) {
    const x = fise[k];
    const id = TEXTE.id(AMPRENTE.get(x.cale) ?? '');
    let s = 0;
    let t = false;
    let toate = true;
    for (let i = 0; i < cuvinte.length && toate; i++) {
      const st = id >= 0 && scoruri[i] ? scoruri[i]![id] : 0;
      const peFisa = pliata(x).includes(cuvinte[i]);
      if (st > 0) t = true;
      if (!peFisa && !(st > 0)) toate = false;
      s += (peFisa ? PE_FISA : 0) + st;
    }
    if (toate) {
      doc.push(k);
      scor.push(s);
      inText.push(t ? 1 : 0);
    }
  }
  // Ties keep the tree's order.
  const loc = Array.from(doc, (_, i) => i).sort((a, b) => scor[b] - scor[a] || a - b);
  const ordine = new Int32Array(loc.length);
  const txt = new Uint8Array(loc.length);
  for (let i = 0; i < loc.length; i++) {
    ordine[i] = doc[loc[i]];
    txt[i] = inText[loc[i]];
  }
  const fragmente: (Bucata[] | null)[] = [];
  for (let i = 0; i < Math.min(nFragmente, ordine.length); i++) fragmente.push(txt[i] ? pasaj(fise[ordine[i]].cale, cuvinte) : null);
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
