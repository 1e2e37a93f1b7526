// The documents' text as the page searches it: folding without diacritics
// and case, words, an inverted index from each word to the texts that hold
// it (ranked lookups by the beginning of a word), the passage around a
// match, and which document has which text (texts are keyed by the
// fingerprint of the document's content, as the cabinet keeps them).
//
// Folding maps one UTF-16 unit to one unit ("ă" to "a", "Ș" and "ş" to
// "s"), so a position in a folded text is the same position in the text
// itself: the passage shown is cut from the original, diacritics and all.

// ---------------------------------------------------------------- folding

let PLIERE: Uint16Array | null = null; // unit -> folded unit
let FEL: Uint8Array | null = null; // folded unit: 1 letter, 2 digit, 0 neither

let facute = 0; // units of the tables filled so far
const p0 = new Uint16Array(65536);
const f0 = new Uint8Array(65536);

function umple(pana: number): void {
  const p = p0;
  const f = f0;
  const litera = /\p{L}/u;
  const cifra = /\p{N}/u;
  for (let c = facute; c < pana; c++) {
    let v = c;
    if (c >= 65 && c <= 90) v = c + 32;
    else if (c >= 0x80 && (c < 0xd800 || c >= 0xe000)) {
      const d = String.fromCharCode(c).normalize('NFD');
      const l = d[0].toLowerCase();
      v = l.length === 1 ? l.charCodeAt(0) : d.charCodeAt(0);
    }
    p[c] = v;
    const s = String.fromCharCode(c);
    f[c] = litera.test(s) ? 1 : cifra.test(s) ? 2 : 0;
  }
  facute = pana;
}

function tabele(): void {
  if (PLIERE) return;
  umple(65536);
  PLIERE = p0;
  FEL = f0;
}

// The tables made in pieces, giving the page back between them: made at
// once they hold it for a noticeable moment.
export async function pregatesteTabele(): Promise<void> {
  while (!PLIERE && facute < 65536) {
    umple(Math.min(65536, facute + 4096));
    await new Promise((ok) => setTimeout(ok, 0));
  }
  tabele();
}

const decoder = new TextDecoder('utf-16le');
const utf8e = new TextEncoder();
const utf8d = new TextDecoder();

// The text without diacritics and in lower case, unit for unit.
export function pliaza(s: string): string {
  tabele();
  const n = s.length;
  const out = new Uint16Array(n);
  const p = PLIERE!;
  for (let i = 0; i < n; i++) out[i] = p[s.charCodeAt(i)];
  return decoder.decode(out);
}

// A word is a run of letters or a run of digits ("B123ABC" is three), so
// a car's number is found however it was written.
const MAX_CUVANT = 40; // longer runs are noise (OCR of a pattern, a code)

function fiecareCuvant(f: string, fiecare: (w: string, la: number) => void): void {
  const fel = FEL!;
  const n = f.length;
  let i = 0;
  while (i < n) {
    const k = fel[f.charCodeAt(i)];
    if (!k) {
      i++;
      continue;
    }
    let j = i + 1;
    while (j < n && fel[f.charCodeAt(j)] === k) j++;
    if (j - i <= MAX_CUVANT) fiecare(f.slice(i, j), i);
    i = j;
  }
}

// The words of a query, folded.
export function cuvinteIntrebare(q: string): string[] {
  tabele();
  const out: string[] = [];
  fiecareCuvant(pliaza(q), (w) => {
    if (!out.includes(w)) out.push(w);
  });
  return out;
}

// A text as it is kept: compatibility forms (ligatures, wide letters)
// written plainly, words split by a line-end hyphen joined again, and all
// white space and control characters as single spaces.
export function curata(t: string): string {
  return t
    .normalize('NFKC')
    .replace(/(\p{L})-[ \t]*\r?\n[ \t]*(\p{Ll})/gu, '$1$2')
    .replace(/[\s\x00-\x1f]+/g, ' ')
    .trim();
}

// ---------------------------------------------------------------- index

// Ranking: BM25 over the words of the texts; a word that only begins with
// what was typed counts a little less than the word itself.
const K1 = 1.2;
const B = 0.75;
const PREFIX = 0.7;

export class IndexText {
  private ids = new Map<string, number>(); // fingerprint -> text number
  // The texts as UTF-8: Romanian letters would make each a string of two
  // bytes a unit, twice the size; a text is decoded only to be shown.
  private texte: Uint8Array[] = [];
  private feluri: string[] = [];
  private lung: number[] = []; // words in each text
  private totalCuvinte = 0;
  private vii = 0;
  // word -> [text, count, text, count, ...], texts in rising order
  private post = new Map<string, number[]>();
  // first three units -> the words of three or more units that begin so
  private prefixe = new Map<string, string[]>();

  get numar(): number {
    return this.vii;
  }

  are(amp: string): boolean {
    return this.ids.has(amp);
  }

  text(amp: string): string | undefined {
    const i = this.ids.get(amp);
    return i === undefined ? undefined : utf8d.decode(this.texte[i]);
  }

  fel(amp: string): string | undefined {
    const i = this.ids.get(amp);
    return i === undefined ? undefined : this.feluri[i];
  }

  id(amp: string): number {
    return this.ids.get(amp) ?? -1;
  }

  // Stores or replaces the text of a content. The old text's words stay in
  // the lists under a number no document maps to any more.
  pune(amp: string, text: string, fel = ''): void {
    tabele();
    const vechi = this.ids.get(amp);
    if (vechi !== undefined) {
      if (this.feluri[vechi] === fel && utf8d.decode(this.texte[vechi]) === text) return;
      this.totalCuvinte -= this.lung[vechi];
      this.vii--;
    }
    const id = this.texte.length;
    this.texte.push(utf8e.encode(text));
    this.feluri.push(fel);
    this.ids.set(amp, id);
    const numar = new Map<string, number>();
    let total = 0;
    fiecareCuvant(pliaza(text), (w) => {
      numar.set(w, (numar.get(w) ?? 0) + 1);
      total++;
    });
    for (const [w, c] of numar) {
      let p = this.post.get(w);
      if (!p) {
        p = [];
        this.post.set(w, p);
        if (w.length >= 3) {
          const k = w.slice(0, 3);
          const l = this.prefixe.get(k);
          if (l) l.push(w);
          else this.prefixe.set(k, [w]);
        }
      }
      p.push(id, c);
    }
    this.lung.push(total);
    this.totalCuvinte += total;
    this.vii++;
  }

  uita(amp: string): void {
    const i = this.ids.get(amp);
    if (i === undefined) return;
    this.ids.delete(amp);
    this.totalCuvinte -= this.lung[i];
    this.vii--;
  }

  // The words of the index that a query word finds: those beginning with
  // it once it has three letters, else only itself.
  private gasite(w: string): string[] {
    if (w.length < 3) return this.post.has(w) ? [w] : [];
    return (this.prefixe.get(w.slice(0, 3)) ?? []).filter((t) => t.startsWith(w));
  }

  // The score of every text for one query word (0: not there), by text
  // number; null when no text has it.
  scor(w: string): Float32Array | null {
    const cuvinte = this.gasite(w);
    if (!cuvinte.length) return null;
    const acc = new Float32Array(this.texte.length);
    const n = Math.max(1, this.vii);
    const medie = Math.max(1, this.totalCuvinte / n);
    for (const t of cuvinte) {
      const p = this.post.get(t)!;
      const df = p.length / 2;
      const idf = Math.log(1 + (n - df + 0.5) / (df + 0.5)) * (t === w ? 1 : PREFIX);
      for (let i = 0; i < p.length; i += 2) {
        const tf = p[i + 1];
        const norm = K1 * (1 - B + (B * this.lung[p[i]]) / medie);
        acc[p[i]] += (idf * tf * (K1 + 1)) / (tf + norm);
      }
    }
    return acc;
  }
}

// ---------------------------------------------------------------- passage

export interface Bucata {
  t: string;
  potrivit: boolean;
}

const INAINTE = 30; // units of context before the first match
const DUPA = 150; // and after it

// The passage of `text` around its first word that begins with one of the
// query's words, those words marked; null when none is there. `pliat` is
// the folded text when the caller has it.
export function fragment(text: string, cuvinte: string[], pliat?: string): Bucata[] | null {
  tabele();
  const fel = FEL!;
  const f = pliat ?? pliaza(text);
  const laInceput = (p: number) => p === 0 || fel[f.charCodeAt(p - 1)] !== fel[f.charCodeAt(p)];
  const sfarsit = (p: number) => {
    const k = fel[f.charCodeAt(p)];
    while (p < f.length && fel[f.charCodeAt(p)] === k) p++;
    return p;
  };
  let prim = -1;
  for (const w of cuvinte) {
    for (let p = f.indexOf(w); p >= 0 && (prim < 0 || p < prim); p = f.indexOf(w, p + 1)) {
      if (laInceput(p)) {
        prim = p;
        break;
      }
    }
  }
  if (prim < 0) return null;
  let de = Math.max(0, prim - INAINTE);
  let pana = Math.min(f.length, prim + DUPA);
  if (de > 0) {
    const s = text.indexOf(' ', de);
    if (s >= 0 && s < prim) de = s + 1;
  }
  if (pana < f.length) {
    const s = text.lastIndexOf(' ', pana);
    if (s > prim) pana = s;
  }
  // Every match in the passage, as whole words.
  const semne: [number, number][] = [];
  for (const w of cuvinte) {
    for (let p = f.indexOf(w, de); p >= 0 && p < pana; p = f.indexOf(w, p + 1)) {
      if (laInceput(p)) semne.push([p, Math.min(pana, sfarsit(p))]);
    }
  }
  semne.sort((a, b) => a[0] - b[0]);
  const out: Bucata[] = [];
  let la = de;
  for (const [a, b] of semne) {
    if (b <= la) continue;
    const s = Math.max(a, la);
    if (s > la) out.push({ t: text.slice(la, s), potrivit: false });
    out.push({ t: text.slice(s, b), potrivit: true });
    la = b;
  }
  if (la < pana) out.push({ t: text.slice(la, pana), potrivit: false });
  if (de > 0) out.unshift({ t: '…', potrivit: false });
  if (pana < f.length) out.push({ t: '…', potrivit: false });
  return out;
}

// ---------------------------------------------------------------- the page's texts

// Every text the page knows, and the fingerprint of each document's
// content by its path (from the cabinet's listing).
export const TEXTE = new IndexText();
export const AMPRENTE = new Map<string, string>();
