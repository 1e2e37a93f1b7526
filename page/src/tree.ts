// The archive tree on the left: folders with their counts, documents with
// their ticks and tags, the search results in its place (rezultate.ts),
// the picked target folder, the bar of what is ticked and the line of the
// text reading.

import { h } from './ui';
import { VList } from './vlist';
import { S, DocArb, Nod, deschideAct, numeAfisat, vede } from './state';
import { construiesteRezultate, deseneazaRezultate, reimprospateazaRezultate } from './rezultate';
import { linieCitire } from './citire';
import { termenApropiat } from './deadlines';
import { adu, anuleazaMutarea, muta } from './actions';

type RandArb =
  | { fel: 'folder'; nod: Nod; adanc: number }
  | { fel: 'act'; d: DocArb; adanc: number }
  | { fel: 'gol'; text: string; adanc: number };

let arbore: VList<RandArb>;
const bara = h('div', { class: 'bara-bifate' });
const tinta = h('div', { class: 'tinta' });

function randuriArbore(): RandArb[] {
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

export function alegeFolder(n: Nod | null): void {
  S.folder = n;
  S.vedere = 'folder';
  vede.tot();
}

export function deseneazaArbore(): void {
  const cauta = deseneazaRezultate();
  arbore.el.hidden = cauta;
  if (!cauta) arbore.setItems(randuriArbore());
  tinta.replaceChildren(
    S.folder
      ? h('span', {}, 'Folder ales: ', h('strong', { 'data-t': 'folder-ales' }, `${S.folder.cod} ${S.folder.nume}`))
      : h('span', { class: 'slab' }, 'Alege un folder (clic pe nume) ca să pui sau să muți acte în el.'),
  );
  deseneazaBara();
}

export function reimprospateazaRanduri(): void {
  arbore.refresh();
  reimprospateazaRezultate();
}

export function deseneazaBara(): void {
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
  bara.replaceChildren(...parti);
  bara.hidden = !parti.length;
}

// The left column: its head, the target line, the ticked bar and the tree.
export function construiesteArbore(): HTMLElement {
  arbore = new VList<RandArb>(28, randArbore, 'arbore');
  return h(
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
    tinta,
    bara,
    arbore.el,
    construiesteRezultate(),
    linieCitire(),
  );
}
