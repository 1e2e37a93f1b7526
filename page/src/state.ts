// What the page knows of the cabinet and of the user's choices, how it is
// loaded, and the hooks through which any module asks a view to redraw
// (main.ts fills them, so views need not import each other in a circle).

import { get, getLista, pauza, Refused, MAX_PARAM, encodedLength } from './api';
import type { Taieturi } from './api';
import { Fisa, Parametri, areDate, fisaGoala } from './fields';
import { mesaj } from './ui';
import { indexeaza as indexeazaCautarea, golesteIndexul, trimiteFise } from './search';

// ---------------------------------------------------------------- types

export interface Act {
  cale: string;
  nume: string;
  cod: string;
  den: string;
  nor?: boolean; // only in the cloud: never read unasked
}
export interface Adus extends Act {
  orig: string;
  lipsa: boolean;
}
// A document whose card the page holds: archived ones (from the tree) and
// desk ones with a card (from the desk listing).
export interface ActFisa extends Act {
  f: Fisa;
  folder?: Nod;
}
export interface DocArb extends ActFisa {
  exp: string;
  masa: boolean; // a copy is brought out onto the desk
}
// A document of the short list of those with deadlines, with its folder's code.
export interface DocTermen extends DocArb {
  cod_folder: string;
}
export interface Nod {
  cod: string;
  nume: string;
  cale: string;
  c: Nod[];
  a: DocArb[];
  parinte?: Nod;
  total?: number;
  // Drawn from the first answer, before the whole tree came: how many
  // folders and documents it holds, until its content is asked for.
  varf?: { foldere: number; acte: number };
}
export interface Masa {
  completare: Act[];
  noi: Act[];
  aduse: Adus[];
}
export type Vedere = 'masa' | 'termene' | 'tava' | 'salvare' | 'parametri' | 'folder' | 'cos';

// ---------------------------------------------------------------- state

export const S = {
  masa: { completare: [], noi: [], aduse: [] } as Masa,
  arbore: [] as Nod[],
  intreg: false, // the whole tree has come (else only the folders opened)
  // Until then: the archived documents whose card may hold a deadline, by
  // path, in the order the whole tree gives them; and whether the desk
  // (with its cards) has come.
  termeneVarf: null as Map<string, DocTermen> | null,
  masaVenita: false,
  noduri: new Map<string, Nod>(), // by code
  acte: new Map<string, DocArb>(), // archive documents by path
  param: { curs: '', impozit: '', rapid: '' } as Parametri,
  deschise: new Set<string>(), // unfolded folder codes
  folder: null as Nod | null, // target folder picked in the tree
  vazut: null as Nod | null, // folder shown in the folder view (null: the whole archive)
  fiseMasa: new Map<string, ActFisa>(), // desk documents with a card, by path
  act: null as string | null, // path of the document in the panel
  bifate: new Set<string>(),
  tava: [] as string[],
  ultimaMutare: null as { din: string; la: string }[] | null,
  ultimulCod: '' as string,
  vedere: 'masa' as Vedere,
  cautare: '',
  lunileTermene: 3,
};

// What changed, for the views that draw it: each view subscribes to the
// changes it shows (`pe`), and whatever changes the state says what changed
// (`anunta`). "tot" is everything: its own subscribers first (views that
// forget what they held), then the tree, the centre and the panel.
export type Schimbare =
  | 'tot'
  | 'stare' // the cabinet's state read again: the banners, fiset's first
  | 'arbore'
  | 'randuri' // the rows in view only, after a change of the chosen document
  | 'bara'
  | 'centru'
  | 'panou'
  | 'incarcat'; // after every load of the cabinet
const abonati: Record<Schimbare, (() => void)[]> = {
  tot: [], stare: [], arbore: [], randuri: [], bara: [], centru: [], panou: [], incarcat: [],
};

export function pe(ce: Schimbare, f: () => void): void {
  abonati[ce].push(f);
}

export function anunta(ce: Schimbare): void {
  for (const f of abonati[ce]) f();
  if (ce === 'tot') for (const c of ['arbore', 'centru', 'panou'] as const) anunta(c);
}

// Questions and focus moves that one module answers for the others; each is
// set by the module that owns the answer.
export const cereri = {
  // Asks about unsaved changes of the open card; false keeps it open.
  paraseste: async (): Promise<boolean> => true,
  // Where the focus goes once a document has opened in the panel.
  focusPanou: () => {},
  // After filing: the focus goes to the next desk document (null: the panel).
  focusUrmatorul: (_cale: string | null) => {},
  // After a card was saved (without quick completion).
  focusDupaFisa: (_cale: string) => {},
};

export async function arata(v: Vedere): Promise<void> {
  S.vedere = v;
  anunta('centru');
}

// Opens `cale` in the panel, after asking about unsaved changes of the card
// that was open; false when the user stayed.
export async function deschideAct(cale: string, focus = false): Promise<boolean> {
  if (S.act !== cale && S.act && !(await cereri.paraseste())) return false;
  S.act = cale;
  anunta('panou');
  anunta('randuri');
  if (focus) cereri.focusPanou();
  return true;
}

// Below 1280 px the panel lies over the centre (style.css): moving to
// another view closes it, or the view would light up in the menu behind
// it. False when the user stayed with unsaved changes.
export async function lasaCentrul(): Promise<boolean> {
  if (!S.act || !matchMedia('(max-width: 1279.98px)').matches) return true;
  return inchideAct();
}

export async function inchideAct(): Promise<boolean> {
  if (S.act && !(await cereri.paraseste())) return false;
  S.act = null;
  anunta('panou');
  anunta('randuri');
  return true;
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

export function gasesteAct(cale: string): Act | ActFisa | undefined {
  return (
    S.acte.get(cale) ||
    S.fiseMasa.get(cale) ||
    S.masa.completare.find((a) => a.cale === cale) ||
    S.masa.noi.find((a) => a.cale === cale) ||
    cautaAdus(cale) ||
    S.termeneVarf?.get(cale)
  );
}

// Every card a deadline can come from is held: the whole tree's, or the
// short list's and the desk's before it.
export function termeneleSuntAici(): boolean {
  return S.intreg || (!!S.termeneVarf && S.masaVenita);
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

interface Indexate {
  noduri: Map<string, Nod>;
  acte: Map<string, DocArb>;
}

// The whole tree indexed a folder at a time, in the order the recursive
// walk takes (a folder's documents, then its folders), with a pause
// whenever a slice is used up, into maps of its own: until they replace
// the page's, what is drawn and clicked meanwhile keeps the folders it had.
async function indexeazaInFelii(arbore: Nod[]): Promise<Indexate> {
  const x: Indexate = { noduri: new Map(), acte: new Map() };
  let pana = performance.now() + 10;
  const stiva: { nod: Nod; parinte?: Nod }[] = [];
  for (let i = arbore.length - 1; i >= 0; i--) stiva.push({ nod: arbore[i] });
  while (stiva.length) {
    const { nod, parinte } = stiva.pop()!;
    nod.parinte = parinte;
    x.noduri.set(nod.cod, nod);
    nod.a = nod.a || [];
    for (const d of nod.a) {
      d.folder = nod;
      d.f = d.f || fisaGoala();
      x.acte.set(d.cale, d);
      indexeazaCautarea(d);
    }
    for (let i = nod.c.length - 1; i >= 0; i--) stiva.push({ nod: nod.c[i], parinte: nod });
    if (performance.now() > pana) {
      await pauza();
      pana = performance.now() + 10;
    }
  }
  const total = (n: Nod): number => (n.total = n.c.reduce((s, c) => s + total(c), n.a.length));
  for (const n of arbore) total(n);
  return x;
}

// One folder's answer: its folders without their content, and its documents.
interface RaspFolder {
  c: { cod: string; nume: string; cale: string; foldere: number; acte: number }[];
  a?: DocArb[];
}

// Puts a folder's answer under `n` (null: the top); the documents are
// searched only once the whole tree has come.
function puneFolder(n: Nod | null, r: RaspFolder): Nod[] {
  const c = r.c.map((x): Nod => {
    const k: Nod = { cod: x.cod, nume: x.nume, cale: x.cale, c: [], a: [], parinte: n ?? undefined, varf: { foldere: x.foldere, acte: x.acte } };
    S.noduri.set(k.cod, k);
    return k;
  });
  if (n) {
    n.c = c;
    n.a = r.a || [];
    for (const d of n.a) {
      d.folder = n;
      d.f = d.f || fisaGoala();
      S.acte.set(d.cale, d);
    }
    delete n.varf;
  }
  return c;
}

export function areContinut(n: Nod): boolean {
  return n.varf ? n.varf.foldere + n.varf.acte > 0 : n.c.length + n.a.length > 0;
}

// A folder opened before the whole tree came is asked for on its own.
const inDrum = new Map<string, Promise<void>>();
export function incarcaFolder(n: Nod): Promise<void> {
  if (!n.varf) return Promise.resolve();
  let p = inDrum.get(n.cod);
  if (!p) {
    p = get<RaspFolder>('/api/structura', { folder: n.cale, acte: '2' })
      .then(
        (r) => {
          // The whole tree came meanwhile: it holds this folder already.
          if (S.noduri.get(n.cod) !== n || !n.varf) return;
          puneFolder(n, r);
          anunta('arbore');
          if (S.vazut === n) anunta('centru');
        },
        (e) => {
          // Folded again, so that drawing the tree does not ask again and
          // again; opening it once more does.
          eroare(e, `Folderul ${n.cod} nu se poate citi`);
          if (S.deschise.delete(n.cod)) anunta('arbore');
        },
      )
      .finally(() => inDrum.delete(n.cod));
    inDrum.set(n.cod, p);
  }
  return p;
}

// Resolves once the whole tree has come (it is then held for good).
let cuIntregul: () => void = () => {};
const intregul = new Promise<void>((r) => (cuIntregul = r));
export function asteaptaIntregul(): Promise<void> {
  return intregul;
}

// The time of the last load, so that a regained focus does not load twice.
export let incarcatLa = 0;

// Loads the desk (with the cards of its documents, for the search and the
// deadlines) and the tree, and redraws.
// Loads run one after another: two at once would interleave their halves.
let coada: Promise<void> = Promise.resolve();
export function incarca(): Promise<void> {
  coada = coada.then(incarcaAcum, incarcaAcum);
  return coada;
}

// With termene=1 (the first load) the desk's answer also holds the short
// list of the archived documents that may have a deadline.
type RaspMasa = { completare: Act[]; noi: (Act & { f?: Partial<Fisa> })[]; aduse: Adus[]; termene?: DocTermen[] };

function puneMasa(m: RaspMasa): void {
  S.masa = { completare: m.completare, noi: m.noi.map(({ f: _f, ...a }) => a), aduse: m.aduse };
  S.fiseMasa.clear();
  for (const a of m.noi) {
    if (!dePeMasa(a.cale)) continue;
    S.fiseMasa.set(a.cale, { cale: a.cale, nume: a.nume, cod: a.cod, den: a.den, f: { ...fisaGoala(), ...(a.f || {}) } });
  }
  S.masaVenita = true;
  if (!S.intreg) for (const [cale, f] of salvateInainte) aplicaFisa(cale, f);
}

// Cards saved before the whole tree came: an answer asked before the save
// would bring the old card back, so they are laid over what comes until
// the whole tree does.
const salvateInainte = new Map<string, Fisa>();

// Lays a saved card over every copy the page holds of it; a desk document
// that had no card gets one.
function aplicaFisa(cale: string, f: Fisa): void {
  for (const d of [S.acte.get(cale), S.termeneVarf?.get(cale)]) {
    if (!d) continue;
    d.f = { ...f };
    d.den = f.den;
    d.exp = f.exp;
  }
  const m = S.fiseMasa.get(cale);
  if (m) {
    m.f = { ...f };
    m.den = f.den;
  } else if (dePeMasa(cale) && areDate(f)) {
    const a = gasesteAct(cale);
    S.fiseMasa.set(cale, { cale, nume: a?.nume ?? cale.slice(5), cod: '', den: f.den, f: { ...f } });
  }
}

// The short list's rule, wider than the deadlines' own.
const poateAveaTermen = (f: Fisa) => !!(f.exp || f.scadenta || (f.constituit && f.luni));

function puneTermene(termene: DocTermen[]): void {
  const m = new Map<string, DocTermen>();
  for (const d of termene) {
    d.f = { ...fisaGoala(), ...(d.f || {}) };
    m.set(d.cale, d);
  }
  S.termeneVarf = m;
  for (const [cale, f] of salvateInainte) aplicaFisa(cale, f);
}

// An archived document whose saved card may hold a deadline and that the
// short list lacks: only the program can say where it stands in it.
const lipsesteDinLista = (cale: string, f: Fisa) => cale.startsWith('ACTE/') && !S.termeneVarf?.has(cale) && poateAveaTermen(f);

// Takes the short list of a desk answer asked when `la` cards had been
// saved. One asked before a save that it then lacks is asked for again
// (the desk's answer with it; its desk lists stay those of the load, the
// saved cards laid over them).
let salvari = 0;
function termeneVenite(termene: DocTermen[], la: number): void {
  puneTermene(termene);
  if (salvari > la && [...salvateInainte].some(([c, f]) => lipsesteDinLista(c, f))) void ceteTermenele();
}

// Asks the desk again for its short list, unless the whole tree came first.
async function ceteTermenele(): Promise<void> {
  const la = salvari;
  try {
    const r = await get<RaspMasa>('/api/masa', { fise: '1', termene: '1' });
    if (S.intreg || !r.termene) return;
    termeneVenite(r.termene, la);
    anunta('centru');
  } catch {
    // The deadlines then wait for the whole tree, as they say.
  }
}

// A card was saved: until the whole tree has come the deadlines are drawn
// from the cards the page holds, so they follow it at once. An archived
// document that now may have a deadline and is not on the short list is
// asked for again (its place in the list is the program's to say).
export function fisaSalvata(cale: string, f: Fisa): void {
  if (S.intreg) return;
  salvari++;
  salvateInainte.set(cale, { ...f });
  aplicaFisa(cale, f);
  if (S.termeneVarf && lipsesteDinLista(cale, f)) void ceteTermenele();
  anunta('centru');
}

// Until the whole tree is held, the top of the tree is drawn from its own
// small answer, asked alone: the program answers one request at a time.
async function aratVarful(): Promise<void> {
  try {
    const r = await get<RaspFolder>('/api/structura', { folder: 'ACTE', acte: '2' });
    if (S.intreg) return;
    S.noduri.clear();
    S.acte.clear();
    S.arbore = puneFolder(null, r);
    anunta('arbore');
  } catch {
    // The whole answer, asked next, says what is wrong.
  }
}

// A top folder of the tree starts with its code, which has no dot; a
// deadline with its path (no object inside one does).
const TAIETURI_ARBORE: Taieturi = { inceput: '{"cod":"', bun: (cod) => cod !== '' && !cod.includes('.') };
const TAIETURI_TERMENE: Taieturi = { inceput: '{"cale":"' };

async function incarcaAcum(): Promise<void> {
  incarcatLa = Date.now();
  const intai = !S.intreg;
  if (intai) await aratVarful();
  // Asked at once; the program answers them one at a time in this order.
  // Before the whole tree, the desk comes first with the short list of
  // deadlines gathered in its own walk of the archive (the deadlines are
  // drawn with it), then the whole tree. Later loads hold the whole tree
  // and need no short list.
  const la = salvari;
  // The long lists are read and parsed a piece at a time: tens of MB at a
  // hundred thousand documents would otherwise hold the page for a third
  // of a second each.
  const masa = intai
    ? getLista<RaspMasa>('/api/masa', { fise: '1', termene: '1' }, 'termene', TAIETURI_TERMENE)
    : get<RaspMasa>('/api/masa', { fise: '1' });
  const arb = getLista<{ arbore: Nod[] }>('/api/structura', { acte: '2' }, 'arbore', TAIETURI_ARBORE);
  masa.catch(() => {}); // read below; an early refusal is not unhandled
  // Before the whole tree has come, a desk that comes sooner is drawn at once.
  let masaPusa = false;
  let arbSosit = false;
  if (intai) {
    void masa.then((m) => {
      if (arbSosit) return;
      if (m.termene) termeneVenite(m.termene, la);
      puneMasa(m);
      masaPusa = true;
      anunta('centru');
    }, () => {});
  }
  try {
    const arbore = (await arb).arbore;
    golesteIndexul();
    const x = await indexeazaInFelii(arbore);
    S.arbore = arbore;
    arbSosit = true;
    S.noduri = x.noduri;
    S.acte = x.acte;
    anunta('arbore');
    if (!masaPusa) puneMasa(await masa);
    // Every card is held, the desk's too: the deadlines are all there.
    S.intreg = true;
    // The whole tree was asked before those saves: their cards stay until
    // the load the save asked for brings them.
    for (const [cale, f] of salvateInainte) aplicaFisa(cale, f);
    salvateInainte.clear();
    S.termeneVarf = null;
    for (const d of S.fiseMasa.values()) indexeazaCautarea(d);
    // Desk documents without a card are found by their name and their text.
    for (const a of S.masa.completare) if (dePeMasa(a.cale)) indexeazaCautarea(a);
  } catch (e) {
    eroare(e, 'Cabinetul nu se poate citi');
  }
  if (S.folder) S.folder = S.noduri.get(S.folder.cod) || null;
  if (S.vazut) S.vazut = S.noduri.get(S.vazut.cod) || null;
  const pe = new Set([...S.masa.completare, ...S.masa.noi].map((a) => a.cale));
  S.tava = S.tava.filter((c) => pe.has(c));
  for (const c of [...S.bifate]) if (!S.acte.has(c)) S.bifate.delete(c);
  if (S.act && !gasesteAct(S.act)) {
    mesaj(`„${S.act.split('/').pop()}” nu mai e în cabinet (mutat sau șters din afara paginii).`, 'info');
    S.act = null;
  }
  if (S.intreg) cuIntregul();
  anunta('tot');
  anunta('incarcat');
  // Until the engine has this load's cards, a query finds the last load's;
  // a part of the tree is never handed as if it were the cabinet.
  if (!S.intreg) return;
  void trimiteFise(() => {
    if (S.cautare.trim()) anunta('arbore');
  });
}
