// The OLVI page. Order: state and loading, the archive tree, the desk, the
// document panel with its record card, the other views (deadlines, tray,
// backup, parameters, folder), import, and start-up.

import { cere, get, post, upload, fileUrl, fetchBytes, Refused, MAX_PARAM, encodedLength, Answer } from './api';
import {
  CAMPURI, Camp, DEF, Fisa, TIPURI, Parametri, areDate, calculeaza, dataRo, fisaGoala, normalizeazaData,
  ordine, tipDupaValoare, zileDeLa, bani,
} from './fields';
import { unesteInPdf, facListaPdf, seUneste, extensie, IMAGINI, Lista } from './pdf';
import { h, mesaj, dialog, fold, marime } from './ui';
import { VList } from './vlist';

// ---------------------------------------------------------------- state

interface Act {
  cale: string;
  nume: string;
  cod: string;
  den: string;
}
interface Adus extends Act {
  orig: string;
  lipsa: boolean;
}
interface DocArb extends Act {
  exp: string;
  f: Fisa;
  masa: boolean;
  folder?: Nod;
}
interface Nod {
  cod: string;
  nume: string;
  cale: string;
  c: Nod[];
  a: DocArb[];
  parinte?: Nod;
  total?: number;
}
interface Masa {
  completare: Act[];
  noi: Act[];
  aduse: Adus[];
}
type Vedere = 'masa' | 'termene' | 'tava' | 'salvare' | 'parametri' | 'folder';

const S = {
  masa: { completare: [], noi: [], aduse: [] } as Masa,
  arbore: [] as Nod[],
  noduri: new Map<string, Nod>(), // by code
  acte: new Map<string, DocArb>(), // archive documents by path
  index: [] as { d: DocArb; t: string }[],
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

// ---------------------------------------------------------------- helpers

function eroare(e: unknown, ce = ''): void {
  const t = e instanceof Refused || e instanceof Error ? e.message : String(e);
  mesaj(ce ? `${ce}: ${t}` : t, 'eroare');
}

function numeAfisat(a: { den?: string; nume: string }): string {
  return a.den || a.nume;
}

function dePeMasa(cale: string): boolean {
  return cale.startsWith('masa/') && !cale.slice(5).includes('/');
}

function cautaAdus(cale: string): Adus | undefined {
  return S.masa.aduse.find((a) => a.cale === cale);
}

function gasesteAct(cale: string): Act | DocArb | undefined {
  return (
    S.acte.get(cale) ||
    S.masa.completare.find((a) => a.cale === cale) ||
    S.masa.noi.find((a) => a.cale === cale) ||
    cautaAdus(cale)
  );
}

// Splits a list of lines into groups whose encoded text fits one parameter.
function grupe(lines: string[]): string[] {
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
      S.index.push({ d, t: fold([d.cod, d.nume, nod.nume, ...CAMPURI.map((c) => d.f[c])].join(' ')) });
    }
    nod.total = nod.a.length + indexeaza(nod.c, nod);
    n += nod.total;
  }
  return n;
}

async function incarca(): Promise<void> {
  try {
    const m = await get<Masa>('/api/masa');
    S.masa = { completare: m.completare, noi: m.noi, aduse: m.aduse };
    const s = await get<{ arbore: Nod[] }>('/api/structura', { acte: '2' });
    S.arbore = s.arbore;
    S.noduri.clear();
    S.acte.clear();
    S.index = [];
    indexeaza(S.arbore);
  } catch (e) {
    eroare(e, 'Nu pot citi cabinetul');
  }
  if (S.folder) S.folder = S.noduri.get(S.folder.cod) || null;
  const pe = new Set([...S.masa.completare, ...S.masa.noi].map((a) => a.cale));
  S.tava = S.tava.filter((c) => pe.has(c));
  for (const c of [...S.bifate]) if (!S.acte.has(c)) S.bifate.delete(c);
  if (S.act && !gasesteAct(S.act)) S.act = null;
  deseneaza();
}

// ---------------------------------------------------------------- layout

const el = {
  app: document.getElementById('app')!,
  arbore: null as unknown as VList<RandArb>,
  centru: h('section', { class: 'centru', 'aria-label': 'Lucru' }),
  panou: h('section', { class: 'panou', 'aria-label': 'Actul ales' }),
  tavaNr: h('span', { class: 'nr' }),
  bara: h('div', { class: 'bara-bifate' }),
  tintaArb: h('div', { class: 'tinta' }),
  cauta: h('input', { type: 'search', placeholder: 'Caută în toate fișele…', 'aria-label': 'Caută', 'data-t': 'cauta' }),
  meniu: new Map<Vedere, HTMLButtonElement>(),
};

function construieste(): void {
  el.arbore = new VList<RandArb>(28, randArbore, 'arbore');
  const nav = (v: Vedere, text: string, extra?: Node) => {
    const b = h('button', { class: 'nav', 'data-t': `nav-${v}`, onclick: () => arata(v) }, text, extra);
    el.meniu.set(v, b);
    return b;
  };
  el.cauta.addEventListener('input', () => {
    S.cautare = el.cauta.value;
    deseneazaArbore();
  });
  const alege = h('input', { type: 'file', multiple: true, hidden: true, 'data-t': 'import-fisiere' }) as HTMLInputElement;
  alege.addEventListener('change', () => {
    if (alege.files) importa([...alege.files]);
    alege.value = '';
  });
  const antet = h(
    'header',
    {},
    h('div', { class: 'sigla' }, 'OLVI'),
    el.cauta,
    h(
      'nav',
      {},
      nav('masa', 'Masa'),
      nav('termene', 'Termene'),
      nav('tava', 'Tava ', el.tavaNr),
      nav('salvare', 'Copie de siguranță'),
      nav('parametri', 'Parametri'),
    ),
    h('button', { class: 'nav', onclick: () => alege.click(), title: 'sau trage fișierele oriunde în pagină' }, 'Adaugă fișiere'),
    alege,
    h('button', { class: 'iesire', 'data-t': 'iesire', onclick: iesire }, 'Ieșire'),
  );
  const stanga = h(
    'aside',
    { class: 'stanga', 'aria-label': 'Fișetul' },
    h(
      'div',
      { class: 'arb-antet' },
      h('strong', {}, 'Fișetul'),
      h('button', { class: 'mic', onclick: () => alegeFolder(null), title: 'Creează foldere la rădăcina fișetului' }, 'Foldere noi'),
      h('button', { class: 'mic', onclick: () => pliaza(true) }, 'Deschide tot'),
      h('button', { class: 'mic', onclick: () => pliaza(false) }, 'Strânge tot'),
    ),
    el.tintaArb,
    el.bara,
    el.arbore.el,
  );
  el.app.replaceChildren(antet, h('main', {}, stanga, el.centru, el.panou));
}

function arata(v: Vedere): void {
  S.vedere = v;
  deseneazaCentru();
}

function deseneaza(): void {
  deseneazaArbore();
  deseneazaCentru();
  deseneazaPanou();
}

// ---------------------------------------------------------------- tree

type RandArb =
  | { fel: 'folder'; nod: Nod; adanc: number }
  | { fel: 'act'; d: DocArb; adanc: number }
  | { fel: 'gol'; text: string; adanc: number };

function randuriArbore(): RandArb[] {
  const q = fold(S.cautare.trim());
  if (q) {
    const cuvinte = q.split(/\s+/);
    const gasite = S.index.filter((x) => cuvinte.every((w) => x.t.includes(w))).map((x) => x.d);
    if (!gasite.length) return [{ fel: 'gol', text: 'Nicio fișă nu se potrivește.', adanc: 0 }];
    return gasite.map((d) => ({ fel: 'act' as const, d, adanc: 0 }));
  }
  const out: RandArb[] = [];
  const umbla = (noduri: Nod[], adanc: number) => {
    for (const n of noduri) {
      out.push({ fel: 'folder', nod: n, adanc });
      if (!S.deschise.has(n.cod)) continue;
      umbla(n.c, adanc + 1);
      for (const d of n.a) out.push({ fel: 'act', d, adanc: adanc + 1 });
    }
  };
  umbla(S.arbore, 0);
  if (!out.length) out.push({ fel: 'gol', text: 'Fișetul e gol: fă întâi foldere („Foldere noi”).', adanc: 0 });
  return out;
}

function randArbore(r: RandArb): HTMLElement {
  const pad = `${8 + r.adanc * 16}px`;
  if (r.fel === 'gol') return h('div', { class: 'rand gol', style: `padding-left:${pad}` }, r.text);
  if (r.fel === 'folder') {
    const n = r.nod;
    const deschis = S.deschise.has(n.cod);
    const are = n.c.length + n.a.length > 0;
    return h(
      'div',
      {
        class: `rand folder${S.folder === n ? ' ales' : ''}`,
        style: `padding-left:${pad}`,
        'data-cod': n.cod,
        'data-t': 'folder',
        title: n.cale,
        onclick: () => alegeFolder(n),
        ondblclick: () => comuta(n),
      },
      h(
        'button',
        {
          class: 'sageata',
          'aria-label': deschis ? 'Strânge' : 'Deschide',
          'aria-expanded': String(deschis),
          onclick: (e: Event) => {
            e.stopPropagation();
            comuta(n);
          },
        },
        are ? (deschis ? '▾' : '▸') : '·',
      ),
      h('span', { class: 'cod' }, n.cod),
      h('span', { class: 'nume' }, n.nume),
      h('span', { class: 'numar-acte', title: 'acte în folder și în subfoldere' }, String(n.total ?? 0)),
    );
  }
  const d = r.d;
  const z = termenApropiat(d.f);
  const cb = h('input', {
    type: 'checkbox',
    'aria-label': `Bifează ${numeAfisat(d)}`,
    checked: S.bifate.has(d.cale),
    onclick: (e: Event) => e.stopPropagation(),
    onchange: (e: Event) => {
      if ((e.target as HTMLInputElement).checked) S.bifate.add(d.cale);
      else S.bifate.delete(d.cale);
      deseneazaBara();
    },
  });
  return h(
    'div',
    {
      class: `rand act${S.act === d.cale ? ' ales' : ''}`,
      style: `padding-left:${pad}`,
      'data-cale': d.cale,
      'data-t': 'act-arbore',
      title: d.cale,
      onclick: () => deschideAct(d.cale),
    },
    cb,
    h('span', { class: 'cod' }, d.cod),
    h('span', { class: 'nume' }, numeAfisat(d)),
    d.masa ? h('span', { class: 'eticheta info', title: 'o copie e scoasă pe masă' }, 'pe masă') : null,
    z !== null ? h('span', { class: 'eticheta avert' }, z < 0 ? 'expirat' : `${z} zile`) : null,
  );
}

function comuta(n: Nod): void {
  if (S.deschise.has(n.cod)) S.deschise.delete(n.cod);
  else S.deschise.add(n.cod);
  deseneazaArbore();
}

function pliaza(tot: boolean): void {
  S.deschise.clear();
  if (tot) for (const c of S.noduri.keys()) S.deschise.add(c);
  deseneazaArbore();
}

function alegeFolder(n: Nod | null): void {
  S.folder = n;
  S.vedere = 'folder';
  deseneaza();
}

function deseneazaArbore(): void {
  el.arbore.setItems(randuriArbore());
  el.tintaArb.replaceChildren(
    S.folder
      ? h('span', {}, 'Folder ales: ', h('strong', { 'data-t': 'folder-ales' }, `${S.folder.cod} ${S.folder.nume}`))
      : h('span', { class: 'slab' }, 'Alege un folder (clic pe nume) ca să pui sau să muți acte în el.'),
  );
  deseneazaBara();
}

function deseneazaBara(): void {
  const n = S.bifate.size;
  const parti: Node[] = [];
  if (n) {
    parti.push(
      h('span', {}, `${n} ${n === 1 ? 'act bifat' : 'acte bifate'}`),
      h('button', { class: 'mic', 'data-t': 'muta-bifate', onclick: () => muta([...S.bifate]) }, 'Mută în folderul ales'),
      h('button', { class: 'mic', 'data-t': 'adu-bifate', onclick: () => adu([...S.bifate]) }, 'Scoate pe masă'),
      h('button', { class: 'mic', onclick: () => { S.bifate.clear(); deseneazaArbore(); } }, 'Debifează'),
    );
  }
  if (S.ultimaMutare?.length) {
    parti.push(h('button', { class: 'mic', 'data-t': 'anuleaza-mutare', onclick: anuleazaMutarea }, `Anulează ultima mutare (${S.ultimaMutare.length})`));
  }
  el.bara.replaceChildren(...parti);
  el.bara.hidden = !parti.length;
}

// ---------------------------------------------------------------- deadlines

function termenApropiat(f: Fisa): number | null {
  let best: number | null = null;
  for (const v of [f.exp, f.scadenta]) {
    if (!v) continue;
    const z = zileDeLa(new Date(), v);
    if (z !== null && z >= -30 && z <= 45 && (best === null || z < best)) best = z;
  }
  return best;
}

interface Termen {
  d: DocArb;
  camp: 'exp' | 'scadenta';
  data: string;
  zile: number;
}

function termene(luni: number): Termen[] {
  const azi = new Date();
  const pana = new Date(azi.getFullYear(), azi.getMonth() + luni, azi.getDate());
  const maxZile = Math.round((pana.getTime() - azi.getTime()) / 86400000);
  const out: Termen[] = [];
  for (const d of S.acte.values()) {
    for (const camp of ['exp', 'scadenta'] as const) {
      const z = zileDeLa(azi, d.f[camp]);
      if (z !== null && z >= -30 && z <= maxZile) out.push({ d, camp, data: normalizeazaData(d.f[camp])!, zile: z });
    }
  }
  return out.sort((a, b) => a.zile - b.zile);
}

function randTermen(t: Termen): HTMLElement {
  const cand = t.zile < 0 ? `trecut de ${-t.zile} zile` : t.zile === 0 ? 'azi' : `în ${t.zile} zile`;
  return h(
    'div',
    { class: `rand termen${t.zile <= 30 ? ' urgent' : ''}`, 'data-t': 'termen', onclick: () => deschideAct(t.d.cale) },
    h('span', { class: 'data' }, dataRo(t.data)),
    h('span', { class: 'eticheta avert' }, t.camp === 'exp' ? 'expiră' : 'scadență'),
    h('span', { class: 'cod' }, t.d.cod),
    h('span', { class: 'nume' }, numeAfisat(t.d)),
    h('span', { class: 'slab' }, cand),
  );
}

// ---------------------------------------------------------------- desk

function lista<T>(items: T[], row: (x: T) => HTMLElement, gol: string, t: string): HTMLElement {
  if (!items.length) return h('p', { class: 'slab' }, gol);
  const v = new VList<T>(32, row, 'lista');
  v.el.dataset.t = t;
  v.el.style.height = `${Math.min(items.length, 10) * 32 + 2}px`;
  queueMicrotask(() => v.setItems(items));
  v.setItems(items);
  return v.el;
}

function randMasa(a: Act, fel: 'completare' | 'noi'): HTMLElement {
  const pe = dePeMasa(a.cale);
  const eInTava = S.tava.includes(a.cale);
  return h(
    'div',
    { class: `rand${S.act === a.cale ? ' ales' : ''}`, 'data-cale': a.cale, 'data-t': `masa-${fel}`, onclick: () => deschideAct(a.cale) },
    h('span', { class: 'cod' }, a.cod || (pe ? 'masă' : '')),
    h('span', { class: 'nume' }, fel === 'noi' ? numeAfisat(a) : a.nume),
    fel === 'noi' && a.den ? h('span', { class: 'slab' }, a.nume) : null,
    pe && seUneste(a.nume)
      ? h(
          'button',
          {
            class: 'mic',
            'data-t': 'in-tava',
            title: eInTava ? 'e deja în tavă' : 'pune în tavă, ca să-l unești cu altele într-un PDF',
            disabled: eInTava,
            onclick: (e: Event) => {
              e.stopPropagation();
              inTava(a.cale);
            },
          },
          eInTava ? 'în tavă' : '+ tavă',
        )
      : null,
  );
}

function randAdus(a: Adus): HTMLElement {
  return h(
    'div',
    { class: `rand${S.act === a.cale ? ' ales' : ''}`, 'data-cale': a.cale, 'data-t': 'masa-aduse', onclick: () => deschideAct(a.cale) },
    h('span', { class: 'cod' }, a.cod),
    h('span', { class: 'nume' }, numeAfisat(a)),
    h('span', { class: 'slab', title: a.orig }, `din ${a.orig.replace(/^ACTE\//, '')}`),
    a.lipsa ? h('span', { class: 'eticheta pericol', 'data-t': 'lipsa' }, 'originalul lipsește') : null,
  );
}

function vedereMasa(): Node[] {
  const aproape = termene(2).filter((t) => t.zile <= 45);
  const out: Node[] = [];
  if (aproape.length) {
    out.push(
      h(
        'div',
        { class: 'caseta avert', 'data-t': 'termene-apropiate' },
        h('h2', {}, 'Atenție: termene apropiate'),
        aproape.slice(0, 8).map(randTermen),
        aproape.length > 8 ? h('button', { class: 'mic', onclick: () => arata('termene') }, `toate cele ${aproape.length}…`) : null,
      ),
    );
  }
  if (S.ultimulCod) {
    out.push(h('div', { class: 'caseta ok', 'data-t': 'ultimul-cod' }, 'Ultimul act pus în fișet are codul ', h('strong', {}, S.ultimulCod)));
  }
  out.push(
    h('h2', {}, `De completat (${S.masa.completare.length})`),
    h('p', { class: 'slab' }, 'Acte fără fișă: întâi cele de pe masă, apoi cele din fișet.'),
    lista(S.masa.completare, (a) => randMasa(a, 'completare'), 'Toate actele au fișa completată.', 'lista-completare'),
    h('h2', {}, `Gata de pus în fișet (${S.masa.noi.length})`),
    lista(S.masa.noi, (a) => randMasa(a, 'noi'), 'Niciun act pe masă cu fișa completată.', 'lista-noi'),
    h('h2', {}, `Aduse din arhivă (${S.masa.aduse.length})`),
    lista(S.masa.aduse, randAdus, 'Nicio copie scoasă din fișet.', 'lista-aduse'),
    h(
      'p',
      { class: 'slab import-ajutor' },
      'Ca să aduci acte noi pe masă, trage fișierele oriunde în pagină sau apasă „Adaugă fișiere”.',
    ),
  );
  return out;
}

// ---------------------------------------------------------------- document panel

let previzualizare = true;

async function deschideAct(cale: string): Promise<void> {
  S.act = cale;
  deseneazaPanou();
  el.arbore.refresh();
}

function deseneazaPanou(): void {
  const cale = S.act;
  el.panou.hidden = !cale;
  document.querySelector('main')?.classList.toggle('cu-panou', !!cale);
  if (!cale) {
    el.panou.replaceChildren();
    return;
  }
  const a = gasesteAct(cale);
  const adus = cautaAdus(cale);
  const arh = S.acte.get(cale);
  const nume = a ? numeAfisat(a) : cale.split('/').pop()!;
  const butoane: Node[] = [];
  const f = S.folder;
  if (cale.startsWith('masa/')) {
    butoane.push(
      h(
        'button',
        {
          class: 'principal',
          'data-t': 'pune-in-fiset',
          disabled: !f,
          title: f ? `în ${f.cod} ${f.nume}` : 'alege întâi un folder în fișet',
          onclick: () => puneInFiset(cale),
        },
        f ? `Pune în fișet: ${f.cod} ${f.nume}` : 'Pune în fișet (alege un folder)',
      ),
    );
    const acasa = adus && !adus.lipsa && adus.cod.includes('.') ? S.noduri.get(adus.cod.slice(0, adus.cod.lastIndexOf('.'))) : undefined;
    if (acasa) {
      butoane.push(
        h('button', { 'data-t': 'pune-inapoi', onclick: () => puneInFiset(cale, acasa) }, `Pune înapoi la locul lui (${acasa.cod})`),
      );
    }
    if (dePeMasa(cale) && seUneste(cale)) butoane.push(h('button', { onclick: () => inTava(cale), disabled: S.tava.includes(cale) }, 'Pune în tavă'));
  } else {
    butoane.push(
      h('button', { 'data-t': 'adu', onclick: () => adu([cale]), disabled: arh?.masa }, arh?.masa ? 'E scos pe masă' : 'Scoate pe masă'),
      h('button', { 'data-t': 'muta', disabled: !f || arh?.masa, onclick: () => muta([cale]) }, f ? `Mută în ${f.cod}` : 'Mută (alege un folder)'),
    );
  }
  butoane.push(
    h('button', { onclick: () => simplu('/api/deschide', { cale }, 'S-a deschis cu programul lui.') }, 'Deschide'),
    h('button', { onclick: () => telefon(cale) }, 'Pentru telefon'),
    h('button', { onclick: () => exporta(cale, a) }, 'Exportă o copie'),
    h('button', { class: 'pericol', 'data-t': 'sterge', onclick: () => sterge(cale) }, 'Șterge'),
  );
  const prev = h('div', { class: 'previzualizare' });
  if (previzualizare) prev.appendChild(vedereFisier(cale));
  const formular = h('div', { class: 'fisa' }, h('p', { class: 'slab' }, 'Se încarcă fișa…'));
  const parti: (Node | null)[] = [
    h(
      'div',
      { class: 'panou-antet' },
      h('div', {}, h('h2', { 'data-t': 'titlu-act' }, nume), h('div', { class: 'slab cale' }, a?.cod ? `cod ${a.cod} · ${cale}` : cale)),
      h('button', { class: 'mic', 'aria-label': 'Închide', onclick: () => { S.act = null; deseneazaPanou(); el.arbore.refresh(); } }, '✕'),
    ),
    adus
      ? h(
          'div',
          { class: `caseta ${adus.lipsa ? 'pericol' : 'info'}` },
          adus.lipsa
            ? `Copie scoasă din fișet; originalul (${adus.orig}) nu mai există.`
            : `Copie scoasă din fișet. Originalul: ${adus.orig}. Fișa e a originalului.`,
        )
      : null,
    h('div', { class: 'actiuni' }, butoane),
    h(
      'label',
      { class: 'comutator' },
      h('input', { type: 'checkbox', checked: previzualizare, onchange: (e: Event) => { previzualizare = (e.target as HTMLInputElement).checked; deseneazaPanou(); } }),
      ' Previzualizare',
    ),
    prev,
    formular,
  ];
  el.panou.replaceChildren(...parti.filter((x): x is Node => !!x));
  void incarcaFisa(cale, formular);
}

function vedereFisier(cale: string): HTMLElement {
  const e = extensie(cale);
  const src = fileUrl(cale);
  if (e === 'pdf') return h('iframe', { src, title: 'Previzualizare PDF', 'data-t': 'prev-pdf' });
  if (IMAGINI.includes(e)) return h('img', { src, alt: 'Previzualizare', 'data-t': 'prev-img' });
  if (e === 'txt') return h('iframe', { src, title: 'Previzualizare text' });
  return h('p', { class: 'slab' }, 'Fișierul acesta nu se poate arăta aici; apasă „Deschide”.');
}

async function incarcaFisa(cale: string, loc: HTMLElement): Promise<void> {
  const a = await cere('/api/fisa', { cale });
  if (S.act !== cale) return;
  if (!a.ok) {
    loc.replaceChildren(h('p', { class: 'caseta pericol' }, a.motiv || 'fișa nu se poate citi'));
    return;
  }
  const date = { ...fisaGoala(), ...(a.date as Partial<Fisa>) };
  loc.replaceChildren(formularFisa(cale, date));
}

function campInput(c: Camp, v: string, laSchimbare: () => void): HTMLElement {
  const d = DEF[c];
  const id = `camp-${c}`;
  let input: HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;
  if (d.fel === 'tip') {
    const sel = h('select', { id, name: c });
    sel.append(h('option', { value: '' }, '— alege —'));
    for (const t of TIPURI) sel.append(h('option', { value: t.valoare }, t.eticheta));
    const tip = tipDupaValoare(v);
    if (v && !tip) sel.append(h('option', { value: v }, v));
    sel.value = tip ? tip.valoare : v;
    input = sel;
  } else if (d.fel === 'data') {
    const n = v ? normalizeazaData(v) : '';
    // A text that is no date stays visible as text, so nothing is lost.
    input = n === null ? h('input', { id, name: c, type: 'text', value: v }) : h('input', { id, name: c, type: 'date', value: n });
  } else if (d.fel === 'moneda') {
    input = h('input', { id, name: c, type: 'text', value: v, list: 'monede', autocomplete: 'off' });
  } else if (d.fel === 'lung') {
    input = h('textarea', { id, name: c, rows: 3 }, v) as HTMLTextAreaElement;
    input.value = v;
  } else {
    input = h('input', { id, name: c, type: 'text', value: v, inputmode: d.fel === 'numar' ? 'decimal' : undefined });
  }
  input.addEventListener('input', laSchimbare);
  input.addEventListener('change', laSchimbare);
  return h(
    'div',
    { class: `camp ${d.fel}`, 'data-camp': c },
    h('label', { for: id }, d.eticheta),
    input,
    d.ajutor ? h('small', {}, d.ajutor) : null,
  );
}

function formularFisa(cale: string, initial: Fisa): HTMLElement {
  const form = h('form', { class: 'formular', 'data-t': 'fisa', autocomplete: 'off' }) as HTMLFormElement;
  const calc = h('div', { class: 'calcul', 'data-t': 'calcul' });
  const valori = (): Fisa => {
    const f = fisaGoala();
    for (const c of CAMPURI) {
      const i = form.elements.namedItem(c) as HTMLInputElement | null;
      f[c] = i ? i.value.trim() : '';
    }
    return f;
  };
  const actualizeazaCalcul = () => {
    calc.replaceChildren(...vedereCalcul(valori()));
  };
  const construiesteCampuri = (f: Fisa) => {
    const { primele, restul } = ordine(f.tip);
    const laSchimbare = () => actualizeazaCalcul();
    const sus = primele.map((c) => campInput(c, f[c], laSchimbare));
    const jos = restul.map((c) => campInput(c, f[c], laSchimbare));
    const tipSel = sus.find((x) => x.dataset.camp === 'tip')?.querySelector('select');
    tipSel?.addEventListener('change', () => construiesteCampuri(valori()));
    const restCuDate = restul.some((c) => f[c]);
    form.replaceChildren(
      h('div', { class: 'campuri' }, sus),
      h('details', { class: 'alte', open: restCuDate }, h('summary', {}, `Alte câmpuri (${restul.length})`), h('div', { class: 'campuri' }, jos)),
      calc,
      h('datalist', { id: 'monede' }, ['lei', 'EUR', 'USD'].map((m) => h('option', { value: m }))),
      h(
        'div',
        { class: 'actiuni' },
        h('button', { type: 'submit', class: 'principal', 'data-t': 'salveaza-fisa' }, 'Salvează fișa'),
        h('span', { class: 'slab' }, 'Datele se păstrează ca AAAA-LL-ZZ.'),
      ),
    );
    actualizeazaCalcul();
  };
  construiesteCampuri(initial);
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    void salveazaFisa(cale, valori());
  });
  return form;
}

function vedereCalcul(f: Fisa): Node[] {
  const c = calculeaza(f, S.param);
  if (!c) return [];
  const out: Node[] = [h('h3', {}, c.titlu)];
  if (c.lipsa.length) {
    out.push(h('p', { class: 'slab' }, `Pentru calcul completează: ${c.lipsa.join(', ')}.`));
    return out;
  }
  const tabel = h('table', {}, h('tr', {}, h('th', {}, ''), h('th', {}, c.moneda), c.lei ? h('th', {}, 'lei') : null));
  for (const r of c.randuri) {
    tabel.append(
      h('tr', {}, h('td', {}, r.eticheta), h('td', { class: 'suma' }, bani(r.valoare)), c.lei ? h('td', { class: 'suma' }, bani(r.valoare * c.curs)) : null),
    );
  }
  out.push(tabel);
  if (c.scadenta) out.push(h('p', { class: 'slab' }, `Scadența: ${dataRo(c.scadenta)}`));
  if (!c.lei && c.moneda.toUpperCase() === 'EUR') out.push(h('p', { class: 'slab' }, 'Pune cursul EUR în Parametri ca să vezi și suma în lei.'));
  return out;
}

async function salveazaFisa(cale: string, f: Fisa): Promise<void> {
  const eraDeCompletat = S.masa.completare.findIndex((a) => a.cale === cale);
  try {
    await get('/api/fisa/salveaza', { cale, ...f });
  } catch (e) {
    return eroare(e, 'Fișa nu s-a salvat');
  }
  mesaj(areDate(f) ? 'Fișa s-a salvat.' : 'Fișa goală s-a șters.', 'ok');
  await incarca();
  // "rapid": go on with the next document that still needs its card.
  if (S.param.rapid === '1' && eraDeCompletat >= 0) {
    const urm = S.masa.completare[Math.min(eraDeCompletat, S.masa.completare.length - 1)];
    if (urm && urm.cale !== cale) void deschideAct(urm.cale);
  }
}

// ---------------------------------------------------------------- document actions

async function simplu(ruta: string, p: Record<string, string>, ok: string): Promise<void> {
  try {
    await get(ruta, p);
    mesaj(ok, 'ok');
  } catch (e) {
    eroare(e);
  }
}

async function puneInFiset(cale: string, tinta?: Nod): Promise<void> {
  const f = tinta || S.folder;
  if (!f) return mesaj('Alege întâi un folder în fișet.', 'eroare');
  try {
    const r = await get<{ cod: string; suprascris: boolean; mutat: boolean }>('/api/salveaza', { cale, sub: f.cod });
    S.ultimulCod = r.cod;
    const cum = r.suprascris ? ' (originalul a rămas la locul lui)' : r.mutat ? ' (originalul s-a mutat aici)' : '';
    mesaj(`Pus în fișet cu codul ${r.cod}${cum}.`, 'ok');
    S.deschise.add(f.cod);
    for (let p = f.parinte; p; p = p.parinte) S.deschise.add(p.cod);
    S.act = null;
    await incarca();
    const nou = [...S.acte.values()].find((d) => d.cod === r.cod);
    if (nou) void deschideAct(nou.cale);
  } catch (e) {
    eroare(e, 'Nu s-a pus în fișet');
  }
}

async function adu(cai: string[]): Promise<void> {
  let aduse = 0, deja = 0, gresite = 0;
  for (const g of grupe(cai)) {
    try {
      const r = await get<{ aduse: number; deja: number; gresite: number }>('/api/adu', { cai: g });
      aduse += r.aduse;
      deja += r.deja;
      gresite += r.gresite;
    } catch (e) {
      return eroare(e);
    }
  }
  const parti = [`Scoase pe masă: ${aduse}`];
  if (deja) parti.push(`erau deja pe masă: ${deja}`);
  if (gresite) parti.push(`nu s-au putut scoate: ${gresite}`);
  mesaj(parti.join('; ') + '.', gresite ? 'eroare' : 'ok');
  S.bifate.clear();
  await incarca();
}

async function muta(cai: string[]): Promise<void> {
  const f = S.folder;
  if (!f) return mesaj('Alege întâi folderul în care muți (clic pe numele lui în fișet).', 'eroare');
  const mutate: { din: string; la: string }[] = [];
  let rele = 0;
  for (const g of grupe(cai)) {
    try {
      const r = await get<{ mutate: { din: string; la: string }[]; rele: number }>('/api/muta', { cai: g, sub: f.cod });
      mutate.push(...r.mutate);
      rele += r.rele;
    } catch (e) {
      eroare(e, 'Nu s-a mutat');
      break;
    }
  }
  if (mutate.length) S.ultimaMutare = mutate;
  const parti = [`Mutate în ${f.cod} ${f.nume}: ${mutate.length}`];
  if (rele) parti.push(`nu s-au putut muta: ${rele} (scoase pe masă, deschise sau folder plin)`);
  mesaj(parti.join('; ') + '.', rele ? 'eroare' : 'ok');
  if (S.act) {
    const m = mutate.find((x) => x.din === S.act);
    if (m) S.act = m.la;
  }
  S.bifate.clear();
  S.deschise.add(f.cod);
  await incarca();
}

async function anuleazaMutarea(): Promise<void> {
  const m = S.ultimaMutare;
  if (!m?.length) return;
  let inapoi = 0, rele = 0;
  for (const g of grupe(m.map((x) => `${x.la}\t${x.din}`))) {
    try {
      const r = await get<{ mutate: { din: string; la: string }[]; rele: number }>('/api/muta', { cai: g, inapoi: '1' });
      inapoi += r.mutate.length;
      rele += r.rele;
      if (S.act) {
        const x = r.mutate.find((y) => y.din === S.act);
        if (x) S.act = x.la;
      }
    } catch (e) {
      return eroare(e);
    }
  }
  S.ultimaMutare = null;
  mesaj(`Puse înapoi: ${inapoi}${rele ? `; nu s-au putut pune înapoi: ${rele}` : ''}.`, rele ? 'eroare' : 'ok');
  await incarca();
}

async function sterge(cale: string): Promise<void> {
  const adus = cautaAdus(cale);
  const nume = numeAfisat(gasesteAct(cale) || { nume: cale });
  let optiuni: { v: string; text: string }[];
  let intro: string;
  if (adus && !adus.lipsa) {
    intro = `„${nume}” e o copie scoasă din fișet. Copia de pe masă se șterge. Ce faci cu originalul din fișet (${adus.orig})?`;
    optiuni = [
      { v: '2', text: 'Păstrez originalul în fișet, cu fișa lui (se șterge doar copia).' },
      { v: '1', text: 'Mut originalul la coș (STERS); fișa merge cu el.' },
      { v: '0', text: 'Șterg definitiv și originalul, împreună cu fișa lui.' },
    ];
  } else if (adus) {
    intro = `„${nume}” e o copie al cărei original nu mai există în fișet.`;
    optiuni = [
      { v: '2', text: 'Șterg doar copia (fișa ei rămâne).' },
      { v: '0', text: 'Șterg copia împreună cu fișa ei.' },
    ];
  } else {
    intro = `Ștergi „${nume}”?`;
    optiuni = [
      { v: '1', text: 'Îl mut la coș (STERS), de unde se poate recupera.' },
      { v: '0', text: 'Îl șterg definitiv, împreună cu fișa lui.' },
    ];
  }
  const corp = h(
    'div',
    {},
    h('p', {}, intro),
    optiuni.map((o, i) =>
      h('label', { class: 'optiune' }, h('input', { type: 'radio', name: 'pastrez', value: o.v, checked: i === 0 }), ' ', o.text),
    ),
  );
  const r = await dialog('Ștergere', corp, [{ text: 'Șterge', valoare: 'da', fel: 'pericol' }]);
  if (r !== 'da') return;
  const pastrez = (corp.querySelector('input[name=pastrez]:checked') as HTMLInputElement).value;
  try {
    await get('/api/sterge', { cale, pastrez });
    mesaj(pastrez === '1' ? 'Mutat la coș.' : 'Șters.', 'ok');
    if (S.act === cale) S.act = null;
    S.tava = S.tava.filter((c) => c !== cale);
    await incarca();
  } catch (e) {
    eroare(e, 'Nu s-a șters');
  }
}

async function telefon(cale: string): Promise<void> {
  try {
    const r = await get<{ folder: string; nume: string; exista: boolean }>('/api/telefon', { cale });
    mesaj(`Copiat pentru telefon: ${r.folder} → ${r.nume}${r.exista ? ' (a înlocuit copia mai veche)' : ''}.`, 'ok');
  } catch (e) {
    eroare(e, 'Copia pentru telefon nu s-a făcut');
  }
}

async function exporta(cale: string, a: Act | DocArb | undefined): Promise<void> {
  const ext = cale.includes('.') ? cale.slice(cale.lastIndexOf('.')) : '';
  const nume = a?.den ? `${a.den}${ext}` : '';
  mesaj('Alege folderul în fereastra care s-a deschis…', 'info');
  const r = await cere('/api/exporta', { cale, nume });
  if (r.ok) mesaj(`Copia e în: ${r.unde}`, 'ok');
  else if (r.anulat) mesaj('Export anulat.', 'info');
  else mesaj(`Exportul nu s-a făcut: ${r.motiv}`, 'eroare');
}

async function iesire(): Promise<void> {
  const r = await dialog('Ieșire', 'Oprești OLVI? Pagina nu va mai funcționa până îl pornești din nou.', [
    { text: 'Oprește OLVI', valoare: 'da', fel: 'principal' },
  ]);
  if (r !== 'da') return;
  await cere('/api/iesire');
  document.title = 'OLVI';
  el.app.replaceChildren(h('div', { class: 'sfarsit', 'data-t': 'oprit' }, h('h1', {}, 'OLVI s-a oprit.'), h('p', {}, 'Poți închide fereastra.')));
}

// ---------------------------------------------------------------- center views

function deseneazaCentru(): void {
  for (const [v, b] of el.meniu) b.classList.toggle('activ', v === S.vedere);
  el.tavaNr.textContent = S.tava.length ? `(${S.tava.length})` : '';
  const v = S.vedere;
  const continut =
    v === 'masa' ? vedereMasa()
    : v === 'termene' ? vedereTermene()
    : v === 'tava' ? vedereTava()
    : v === 'salvare' ? vedereSalvare()
    : v === 'parametri' ? vedereParametri()
    : vedereFolder();
  el.centru.replaceChildren(...continut);
  el.centru.dataset.vedere = v;
}

function vedereTermene(): Node[] {
  const lista_ = termene(S.lunileTermene);
  const sel = h('select', { 'aria-label': 'Perioada' }, [1, 3, 6, 12, 24].map((n) => h('option', { value: n }, `${n} ${n === 1 ? 'lună' : 'luni'}`)));
  sel.value = String(S.lunileTermene);
  sel.addEventListener('change', () => {
    S.lunileTermene = Number(sel.value);
    deseneazaCentru();
  });
  return [
    h('h2', {}, 'Ce expiră sau ajunge la scadență'),
    h('div', { class: 'rand-form' }, h('span', {}, 'În următoarele'), sel, h('button', { 'data-t': 'lista-termene', onclick: () => listaTermene(lista_) }, 'Fă lista PDF')),
    h('p', { class: 'slab' }, 'Sunt cuprinse și termenele trecute în ultimele 30 de zile.'),
    lista_.length ? h('div', { class: 'termene' }, lista_.map(randTermen)) : h('p', { class: 'slab' }, 'Nimic în perioada aleasă.'),
  ];
}

async function listaTermene(t: Termen[]): Promise<void> {
  const l: Lista = {
    titlu: `Termene în următoarele ${S.lunileTermene} ${S.lunileTermene === 1 ? 'lună' : 'luni'}`,
    subtitlu: `Făcută la ${new Date().toLocaleDateString('ro-RO')} · ${t.length} termene`,
    coloane: [
      { titlu: 'Data', latime: 1.3 },
      { titlu: 'Ce', latime: 1.2 },
      { titlu: 'Cod', latime: 1.3 },
      { titlu: 'Act', latime: 4 },
      { titlu: 'Cu / emis de', latime: 2.2 },
    ],
    randuri: t.map((x) => [dataRo(x.data), x.camp === 'exp' ? 'expiră' : 'scadență', x.d.cod, numeAfisat(x.d), x.d.f.cu || x.d.f.emit]),
  };
  await trimiteLista(l, `Termene ${S.lunileTermene} luni.pdf`);
}

async function trimiteLista(l: Lista, nume: string): Promise<void> {
  try {
    const pdf = await facListaPdf(l);
    await post('/api/pdflista', { nume }, pdf);
    mesaj(`Lista „${nume}” s-a deschis.`, 'ok');
  } catch (e) {
    eroare(e, 'Lista nu s-a făcut');
  }
}

// ---- folder (archive structure)

function vedereFolder(): Node[] {
  const f = S.folder;
  const out: Node[] = [];
  const sub = f ? f.cod : '';
  out.push(
    h('h2', { 'data-t': 'titlu-folder' }, f ? `${f.cod} ${f.nume}` : 'Fișetul întreg'),
    h('p', { class: 'slab' }, f ? `${f.cale} · ${f.total ?? 0} acte` : 'Aici creezi folderele de la rădăcina fișetului.'),
  );
  if (f) {
    const inNume = h('input', { type: 'text', value: f.nume, 'aria-label': 'Numele nou', 'data-t': 'nume-nou' }) as HTMLInputElement;
    const cuSub = h('input', { type: 'checkbox', checked: true }) as HTMLInputElement;
    out.push(
      h(
        'div',
        { class: 'caseta' },
        h('h3', {}, 'Redenumește'),
        h('div', { class: 'rand-form' }, h('span', { class: 'cod' }, f.cod), inNume, h('button', { 'data-t': 'redenumeste', onclick: () => redenumeste(f, inNume.value) }, 'Redenumește')),
        h('small', { class: 'slab' }, 'Numărul de poziție rămâne, deci codurile actelor nu se schimbă.'),
      ),
      h(
        'div',
        { class: 'caseta' },
        h('h3', {}, 'Acte'),
        h(
          'div',
          { class: 'actiuni' },
          h('button', { 'data-t': 'muta-aici', disabled: !S.bifate.size, onclick: () => muta([...S.bifate]) }, `Mută aici actele bifate (${S.bifate.size})`),
          h('button', { 'data-t': 'lista-folder', onclick: () => listaFolder(f, cuSub.checked) }, 'Listă PDF cu actele'),
          h('label', {}, cuSub, ' cu subfolderele'),
          h('button', { class: 'pericol', 'data-t': 'sterge-folder', onclick: () => stergeFolder(f) }, 'Șterge folderul'),
        ),
        S.act && S.act.startsWith('masa/')
          ? h('button', { class: 'principal', onclick: () => puneInFiset(S.act!, f) }, `Pune aici actul deschis`)
          : null,
      ),
    );
  }
  const cai = h('textarea', { rows: 5, 'data-t': 'cai-noi', placeholder: 'Casa/Facturi/2024\nMașina/Asigurări\nSănătate' }) as HTMLTextAreaElement;
  out.push(
    h(
      'div',
      { class: 'caseta' },
      h('h3', {}, f ? 'Subfoldere noi aici' : 'Foldere noi'),
      h('p', { class: 'slab' }, 'Un drum pe rând, numele despărțite prin „/”; folderele care există deja se refolosesc, anii (2024) devin foldere de an.'),
      cai,
      h('div', { class: 'actiuni' }, h('button', { class: 'principal', 'data-t': 'genereaza', onclick: () => genereaza(sub, cai.value) }, 'Creează folderele')),
    ),
  );
  if (f && f.a.length) {
    out.push(h('h3', {}, `Actele din folder (${f.a.length})`), lista(f.a, (d) => randDocFolder(d), '', 'acte-folder'));
  }
  return out;
}

function randDocFolder(d: DocArb): HTMLElement {
  return h(
    'div',
    { class: `rand${S.act === d.cale ? ' ales' : ''}`, onclick: () => deschideAct(d.cale) },
    h('span', { class: 'cod' }, d.cod),
    h('span', { class: 'nume' }, numeAfisat(d)),
    d.f.data ? h('span', { class: 'slab' }, dataRo(d.f.data)) : null,
    d.f.exp ? h('span', { class: 'slab' }, `expiră ${dataRo(d.f.exp)}`) : null,
  );
}

async function genereaza(sub: string, text: string): Promise<void> {
  const cai = text.split('\n').map((l) => l.replace(/\r$/, '')).filter((l) => l.trim()).join('\n');
  if (!cai) return mesaj('Scrie cel puțin un nume de folder.', 'eroare');
  const r = await cere('/api/structura/genereaza', { sub, cai });
  if (r.ok) mesaj(`Foldere create: ${r.facute}.`, 'ok');
  else if (typeof r.nume === 'string') mesaj(`${r.motiv} — „${r.nume}” (create înainte: ${r.facute})`, 'eroare');
  else mesaj(r.motiv || 'nu s-a putut', 'eroare');
  if (S.folder) S.deschise.add(S.folder.cod);
  await incarca();
}

async function redenumeste(f: Nod, nume: string): Promise<void> {
  const r = await cere('/api/structura/redenumeste', { cod: f.cod, nume });
  if (r.ok) mesaj(r.neschimbat ? 'Numele e același; nu s-a schimbat nimic.' : 'Folderul s-a redenumit.', 'ok');
  else mesaj(r.motiv || 'nu s-a putut redenumi', 'eroare');
  await incarca();
}

async function stergeFolder(f: Nod): Promise<void> {
  const ok = await dialog('Șterge folderul', `Ștergi folderul gol „${f.cod} ${f.nume}”?`, [{ text: 'Șterge', valoare: 'da', fel: 'pericol' }]);
  if (ok !== 'da') return;
  const r = await cere('/api/structura/sterge_folder', { cod: f.cod });
  if (r.ok) {
    mesaj('Folderul s-a șters.', 'ok');
    S.folder = f.parinte || null;
  } else if (r.plin) mesaj('Folderul nu e gol: mută sau șterge întâi actele și subfolderele din el.', 'eroare');
  else mesaj(r.motiv || 'nu s-a putut șterge', 'eroare');
  await incarca();
}

async function listaFolder(f: Nod, cuSub: boolean): Promise<void> {
  const acte: DocArb[] = [];
  const umbla = (n: Nod) => {
    acte.push(...n.a);
    if (cuSub) n.c.forEach(umbla);
  };
  umbla(f);
  const l: Lista = {
    titlu: `Actele din ${f.cod} ${f.nume}`,
    subtitlu: `Făcută la ${new Date().toLocaleDateString('ro-RO')} · ${acte.length} acte${cuSub ? ', cu subfolderele' : ''}`,
    coloane: [
      { titlu: 'Cod', latime: 1.4 },
      { titlu: 'Act', latime: 4.5 },
      { titlu: 'Data', latime: 1.3 },
      { titlu: 'Expiră', latime: 1.3 },
      { titlu: 'Scadența', latime: 1.3 },
    ],
    randuri: acte.map((d) => [d.cod, numeAfisat(d), dataRo(d.f.data), dataRo(d.f.exp), dataRo(d.f.scadenta)]),
  };
  await trimiteLista(l, `Lista ${f.nume}.pdf`);
}

// ---- tray

function inTava(cale: string): void {
  if (!S.tava.includes(cale)) S.tava.push(cale);
  mesaj('Pus în tavă.', 'ok');
  deseneazaCentru();
  deseneazaPanou();
}

let numeTava = '';

function vedereTava(): Node[] {
  const nume = h('input', { type: 'text', value: numeTava, placeholder: 'PDF unic', 'aria-label': 'Numele PDF-ului', 'data-t': 'nume-tava' }) as HTMLInputElement;
  nume.addEventListener('input', () => (numeTava = nume.value));
  const muta = (i: number, d: number) => {
    const j = i + d;
    if (j < 0 || j >= S.tava.length) return;
    [S.tava[i], S.tava[j]] = [S.tava[j], S.tava[i]];
    deseneazaCentru();
  };
  const randuri = S.tava.map((c, i) =>
    h(
      'li',
      { 'data-t': 'tava-rand', 'data-cale': c },
      h('span', { class: 'cod' }, String(i + 1)),
      h('span', { class: 'nume' }, c.slice(5)),
      h('button', { class: 'mic', 'aria-label': 'Mai sus', disabled: i === 0, onclick: () => muta(i, -1) }, '↑'),
      h('button', { class: 'mic', 'aria-label': 'Mai jos', disabled: i === S.tava.length - 1, onclick: () => muta(i, 1) }, '↓'),
      h('button', { class: 'mic', 'aria-label': 'Scoate din tavă', onclick: () => { S.tava.splice(i, 1); deseneazaCentru(); } }, '✕'),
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
    void deschideAct(r.cale);
  } catch (e) {
    stare.textContent = '';
    eroare(e, 'PDF-ul nu s-a făcut');
  } finally {
    buton.disabled = false;
  }
}

// ---- backup

interface Disc {
  lit: string;
  tip: string;
  eticheta: string;
  liber_mb: number;
  olvi: boolean;
}

let discuri: Disc[] | null = null;
let discAles = '';
let salvareInCurs = false;

function vedereSalvare(): Node[] {
  const corp = h('div', { 'data-t': 'discuri' });
  const stare = h('div', { class: 'stare', 'data-t': 'stare-salvare' });
  const deseneazaDiscuri = () => {
    if (!discuri) {
      corp.replaceChildren(h('p', { class: 'slab' }, 'Caut discurile…'));
      return;
    }
    if (!discuri.length) {
      corp.replaceChildren(h('p', { class: 'slab' }, 'Nu găsesc niciun disc pe care să scriu.'));
      return;
    }
    const fel: Record<string, string> = { USB: 'stick / disc USB', disc: 'disc fix', retea: 'disc în rețea' };
    corp.replaceChildren(
      ...discuri.map((d) =>
        h(
          'label',
          { class: `disc${d.olvi ? ' olvi' : ''}`, 'data-t': 'disc' },
          h('input', { type: 'radio', name: 'disc', value: d.lit, checked: discAles === d.lit, onchange: () => { discAles = d.lit; } }),
          h('strong', {}, `${d.lit}:`),
          h('span', {}, d.eticheta || '(fără etichetă)'),
          h('span', { class: 'slab' }, fel[d.tip] || d.tip),
          h('span', { class: 'liber' }, `${marime(d.liber_mb)} liberi`),
          d.olvi ? h('span', { class: 'eticheta avert' }, 'aici e chiar cabinetul') : null,
        ),
      ),
    );
  };
  deseneazaDiscuri();
  if (!discuri) {
    void get<{ discuri: Disc[] }>('/api/discuri').then(
      (r) => {
        discuri = r.discuri;
        if (!discAles) discAles = (discuri.find((d) => d.tip === 'USB') || discuri.find((d) => !d.olvi) || discuri[0])?.lit || '';
        if (S.vedere === 'salvare') deseneazaCentru();
      },
      (e) => eroare(e),
    );
  }
  const buton = h('button', { class: 'principal', 'data-t': 'salveaza-copie', disabled: salvareInCurs }, 'Fă copia de siguranță') as HTMLButtonElement;
  buton.addEventListener('click', async () => {
    if (!discAles) return mesaj('Alege un disc.', 'eroare');
    salvareInCurs = true;
    buton.disabled = true;
    stare.className = 'stare lucreaza';
    stare.replaceChildren(h('span', { class: 'rotita' }), ` Se copiază cabinetul pe discul ${discAles}:… Nu scoate discul și nu închide OLVI până termină.`);
    const r = await cere('/api/salvare', { disc: discAles });
    salvareInCurs = false;
    buton.disabled = false;
    if (r.ok || r.partial) {
      stare.className = `stare ${r.ok ? 'gata' : 'partial'}`;
      stare.replaceChildren(
        h('strong', {}, r.ok ? 'Copia de siguranță e gata.' : `Copie parțială: ${r.motiv}`),
        h('div', {}, 'Folderul: ', h('code', { 'data-t': 'unde' }, String(r.unde))),
        h('div', {}, `Fișiere copiate: ${r.fisiere} · ${Number(r.mb).toFixed(1).replace('.', ',')} MB`),
      );
    } else {
      stare.className = 'stare partial';
      stare.textContent = r.motiv || 'copia nu s-a putut face';
    }
    discuri = null;
  });
  return [
    h('h2', {}, 'Copie de siguranță'),
    h('p', { class: 'slab' }, 'Se copiază fișetul (ACTE), masa și folderul tehnic într-un folder nou cu data de azi, în OLVI_salvare pe discul ales. Coșul nu se copiază.'),
    corp,
    h('div', { class: 'actiuni' }, buton, h('button', { onclick: () => { discuri = null; deseneazaCentru(); } }, 'Caută din nou discurile')),
    stare,
  ];
}

// ---- parameters

function vedereParametri(): Node[] {
  const curs = h('input', { type: 'text', id: 'p-curs', value: S.param.curs, inputmode: 'decimal', 'data-t': 'p-curs' }) as HTMLInputElement;
  const impozit = h('input', { type: 'text', id: 'p-impozit', value: S.param.impozit, inputmode: 'decimal', 'data-t': 'p-impozit' }) as HTMLInputElement;
  const rapid = h('input', { type: 'checkbox', id: 'p-rapid', checked: S.param.rapid === '1', 'data-t': 'p-rapid' }) as HTMLInputElement;
  const salveaza = async () => {
    try {
      const r = await get<Parametri>('/api/parametri/salveaza', { curs: curs.value, impozit: impozit.value, rapid: rapid.checked ? '1' : '0' });
      S.param = { curs: r.curs, impozit: r.impozit, rapid: r.rapid };
      mesaj('Parametrii s-au salvat.', 'ok');
    } catch (e) {
      eroare(e, 'Parametrii nu s-au salvat');
    }
  };
  return [
    h('h2', {}, 'Parametri'),
    h(
      'div',
      { class: 'campuri param' },
      h('div', { class: 'camp' }, h('label', { for: 'p-curs' }, 'Cursul euro (lei pentru 1 EUR)'), curs, h('small', {}, 'folosit ca să arăt în lei sumele în euro')),
      h('div', { class: 'camp' }, h('label', { for: 'p-impozit' }, 'Impozitul pe dobândă (%)'), impozit, h('small', {}, 'se scade din dobânda depozitelor care nu au impozitul lor în fișă; gol = 10%')),
      h(
        'div',
        { class: 'camp' },
        h('label', { for: 'p-rapid' }, rapid, ' Completare rapidă'),
        h('small', {}, 'după ce salvezi fișa unui act de completat, se deschide singur următorul act fără fișă'),
      ),
    ),
    h('div', { class: 'actiuni' }, h('button', { class: 'principal', 'data-t': 'salveaza-parametri', onclick: salveaza }, 'Salvează parametrii')),
  ];
}

// ---------------------------------------------------------------- import

const importuri = h('div', { class: 'importuri', hidden: true, 'data-t': 'importuri' });

async function importa(fisiere: File[]): Promise<void> {
  if (!fisiere.length) return;
  if (!importuri.isConnected) document.body.appendChild(importuri);
  if (!importuri.firstChild) {
    importuri.appendChild(
      h('div', { class: 'importuri-antet' }, h('strong', {}, 'Aduse pe masă'), h('button', { class: 'mic', 'aria-label': 'Închide', onclick: () => { importuri.replaceChildren(); importuri.hidden = true; } }, '✕')),
    );
  }
  importuri.hidden = false;
  const randuri = fisiere.map((f) => {
    const bara = h('progress', { max: 1, value: 0 }) as HTMLProgressElement;
    const stare = h('span', { class: 'slab' }, 'așteaptă');
    const rand = h('div', { class: 'import', 'data-t': 'import-rand' }, h('span', { class: 'nume' }, f.name), bara, stare);
    importuri.appendChild(rand);
    return { f, bara, stare };
  });
  // One at a time: the program serves one request at a time anyway.
  for (const r of randuri) {
    r.stare.textContent = 'se trimite';
    const a: Answer = await upload('/api/importa', { nume: r.f.name }, r.f, (x) => (r.bara.value = x));
    r.bara.value = 1;
    r.stare.textContent = a.ok ? (a.nume === r.f.name ? 'pe masă' : `pe masă ca „${a.nume}”`) : String(a.motiv);
    r.stare.className = a.ok ? 'ok' : 'eroare';
  }
  mesaj(`Fișiere aduse pe masă: ${randuri.filter((r) => r.stare.className === 'ok').length} din ${randuri.length}.`, 'ok');
  setTimeout(() => {
    importuri.replaceChildren();
    importuri.hidden = true;
  }, 8000);
  S.vedere = 'masa';
  await incarca();
}

// Rows are clickable divs; Enter on a focused row acts like a click.
function pregatesteTastatura(): void {
  document.addEventListener('keydown', (e) => {
    const t = e.target as HTMLElement;
    if (e.key === 'Enter' && t.classList?.contains('rand')) t.click();
  });
}

function pregatesteTragere(): void {
  const strat = h('div', { class: 'strat-tragere', hidden: true }, h('div', {}, 'Lasă fișierele aici ca să le pui pe masă'));
  document.body.appendChild(strat);
  let adanc = 0;
  const areFisiere = (e: DragEvent) => !!e.dataTransfer && [...e.dataTransfer.types].includes('Files');
  window.addEventListener('dragenter', (e) => {
    if (!areFisiere(e)) return;
    adanc++;
    strat.hidden = false;
  });
  window.addEventListener('dragleave', () => {
    if (--adanc <= 0) {
      adanc = 0;
      strat.hidden = true;
    }
  });
  window.addEventListener('dragover', (e) => {
    if (areFisiere(e)) e.preventDefault();
  });
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    adanc = 0;
    strat.hidden = true;
    if (e.dataTransfer?.files.length) void importa([...e.dataTransfer.files]);
  });
}

// ---------------------------------------------------------------- start

async function porneste(): Promise<void> {
  document.title = 'OLVI';
  construieste();
  pregatesteTragere();
  pregatesteTastatura();
  try {
    const p = await get<Parametri>('/api/parametri');
    S.param = { curs: p.curs, impozit: p.impozit, rapid: p.rapid };
  } catch (e) {
    eroare(e, 'Parametrii nu se pot citi');
  }
  await incarca();
}

void porneste();
