// What the page knows of the cabinet and of the user's choices, how it is
// loaded, and the hooks through which any module asks a view to redraw
// (main.ts fills them, so views need not import each other in a circle).

import { get, Refused, MAX_PARAM, encodedLength } from './api';
import { Fisa, Parametri, fisaGoala } from './fields';
import { mesaj } from './ui';
import { indexeaza as indexeazaCautarea, golesteIndexul } from './search';

// ---------------------------------------------------------------- types

export interface Act {
  cale: string;
  nume: string;
  cod: string;
  den: string;
}
export interface Adus extends Act {
  orig: string;
  lipsa: boolean;
}
export interface DocArb extends Act {
  exp: string;
  f: Fisa;
  masa: boolean;
  folder?: Nod;
}
export interface Nod {
  cod: string;
  nume: string;
  cale: string;
  c: Nod[];
  a: DocArb[];
  parinte?: Nod;
  total?: number;
}
export interface Masa {
  completare: Act[];
  noi: Act[];
  aduse: Adus[];
}
export type Vedere = 'masa' | 'termene' | 'tava' | 'salvare' | 'parametri' | 'folder';

// ---------------------------------------------------------------- state

export const S = {
  masa: { completare: [], noi: [], aduse: [] } as Masa,
  arbore: [] as Nod[],
  noduri: new Map<string, Nod>(), // by code
  acte: new Map<string, DocArb>(), // archive documents by path
  param: { curs: '', impozit: '', rapid: '' } as Parametri,
  deschise: new Set<string>(), // unfolded folder codes
  folder: null as Nod | null, // target folder picked in the tree
  act: null as string | null, // path of the document in the panel
  bifate: new Set<string>(),
  tava: [] as string[],
  ultimaMutare: null as { din: string; la: string }[] | null,
  ultimulCod: '' as string,
  vedere: 'masa' as Vedere,
  cautare: '',
  lunileTermene: 3,
};

// Redraw hooks, set by main.ts.
export const vede = {
  tot: () => {},
  arbore: () => {},
  randuriArbore: () => {}, // the rows in view only, after a change of selection
  bara: () => {},
  centru: () => {},
  panou: () => {},
  incarcat: () => {}, // after every load of the cabinet
};

export function arata(v: Vedere): void {
  S.vedere = v;
  vede.centru();
}

export function deschideAct(cale: string): void {
  S.act = cale;
  vede.panou();
  vede.randuriArbore();
}

// ---------------------------------------------------------------- helpers

export function eroare(e: unknown, ce = ''): void {
  const t = e instanceof Refused || e instanceof Error ? e.message : String(e);
  mesaj(ce ? `${ce}: ${t}` : t, 'eroare');
}

export function numeAfisat(a: { den?: string; nume: string }): string {
  return a.den || a.nume;
}

export function dePeMasa(cale: string): boolean {
  return cale.startsWith('masa/') && !cale.slice(5).includes('/');
}

export function cautaAdus(cale: string): Adus | undefined {
  return S.masa.aduse.find((a) => a.cale === cale);
}

export function gasesteAct(cale: string): Act | DocArb | undefined {
  return (
    S.acte.get(cale) ||
    S.masa.completare.find((a) => a.cale === cale) ||
    S.masa.noi.find((a) => a.cale === cale) ||
    cautaAdus(cale)
  );
}

// Splits a list of lines into groups whose encoded text fits one parameter.
export function grupe(lines: string[]): string[] {
  const out: string[] = [];
  let cur: string[] = [];
  for (const l of lines) {
    if (cur.length && encodedLength([...cur, l].join('\n')) > MAX_PARAM) {
      out.push(cur.join('\n'));
      cur = [];
    }
    cur.push(l);
  }
  if (cur.length) out.push(cur.join('\n'));
  return out;
}

// ---------------------------------------------------------------- loading

function indexeaza(noduri: Nod[], parinte?: Nod): number {
  let n = 0;
  for (const nod of noduri) {
    nod.parinte = parinte;
    S.noduri.set(nod.cod, nod);
    nod.a = nod.a || [];
    for (const d of nod.a) {
      d.folder = nod;
      d.f = d.f || fisaGoala();
      S.acte.set(d.cale, d);
      indexeazaCautarea(d);
    }
    nod.total = nod.a.length + indexeaza(nod.c, nod);
    n += nod.total;
  }
  return n;
}

export async function incarca(): Promise<void> {
  try {
    const m = await get<Masa>('/api/masa');
    S.masa = { completare: m.completare, noi: m.noi, aduse: m.aduse };
    const s = await get<{ arbore: Nod[] }>('/api/structura', { acte: '2' });
    S.arbore = s.arbore;
    S.noduri.clear();
    S.acte.clear();
    golesteIndexul();
    indexeaza(S.arbore);
    // Desk documents are found by their name and their text.
    for (const a of [...S.masa.completare, ...S.masa.noi]) if (dePeMasa(a.cale)) indexeazaCautarea(a);
  } catch (e) {
    eroare(e, 'Nu pot citi cabinetul');
  }
  if (S.folder) S.folder = S.noduri.get(S.folder.cod) || null;
  const pe = new Set([...S.masa.completare, ...S.masa.noi].map((a) => a.cale));
  S.tava = S.tava.filter((c) => pe.has(c));
  for (const c of [...S.bifate]) if (!S.acte.has(c)) S.bifate.delete(c);
  if (S.act && !gasesteAct(S.act)) S.act = null;
  vede.tot();
  vede.incarcat();
}
