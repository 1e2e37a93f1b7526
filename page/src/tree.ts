// The archive tree on the left: folders with their counts, documents with
// their ticks and tags, the search results in its place (rezultate.ts),
// the target folder, in a space of its own at the bottom the bar of what is
// ticked, and the line of the text reading.
// A click on a folder chooses it as the target and leaves the centre as it
// is; its "›" button shows the folder in the centre.
// The tick comes first in a document's row, so that a click in the middle
// of the row lands on the name. Keys on a focused row: arrows move, Right
// and Left unfold and fold, Enter opens (a document in the panel, a folder
// in the centre), Space chooses a folder as the target or ticks a document.

import { h, mesaj, oOprire, semnNor } from './ui';
import { VList, reimprospateazaListele } from './vlist';
import { nr } from './texte';
import { S, ActFisa, Nod, anunta, areContinut, asteaptaIntregul, deschideAct, incarcaFolder, lasaCentrul, numeAfisat, pe } from './state';
import { construiesteRezultate, deseneazaRezultate } from './rezultate';
import { linieCitire } from './citire';
import { termenApropiat } from './deadlines';
import { adu, anuleazaMutarea, muta } from './actions';

type RandArb =
  | { fel: 'folder'; nod: Nod; adanc: number }
  | { fel: 'act'; d: ActFisa; adanc: number }
  | { fel: 'gol'; text: string; adanc: number; cod?: string };

let arbore: VList<RandArb>;
const bara = h('div', { class: 'bara-bifate', 'data-t': 'bara-bifate', 'aria-live': 'polite' });
const tinta = h('div', { class: 'tinta' });

const cheie = (r: RandArb) => (r.fel === 'folder' ? `f:${r.nod.cod}` : r.fel === 'act' ? `a:${r.d.cale}` : `gol:${r.cod ?? ''}`);

function randuriArbore(): RandArb[] {
  const out: RandArb[] = [];
  const umbla = (noduri: Nod[], adanc: number) => {
    for (const n of noduri) {
      out.push({ fel: 'folder', nod: n, adanc });
      if (!S.deschise.has(n.cod)) continue;
      // Opened before the whole tree came: asked for on its own.
      if (n.varf) {
        out.push({ fel: 'gol', text: 'se încarcă…', adanc: adanc + 1, cod: n.cod });
        void incarcaFolder(n);
        continue;
      }
      umbla(n.c, adanc + 1);
      for (const d of n.a) out.push({ fel: 'act', d, adanc: adanc + 1 });
    }
  };
  umbla(S.arbore, 0);
  if (!out.length && S.intreg) out.push({ fel: 'gol', text: 'Fișetul e gol: fă întâi foldere („Foldere noi”).', adanc: 0 });
  return out;
}

function randArbore(r: RandArb): HTMLElement {
  const pad = `calc(${r.adanc} * var(--pas))`;
  if (r.fel === 'gol') return h('div', { class: 'rand gol', 'data-t': r.cod ? 'se-incarca' : null, style: r.cod ? `padding-left:${pad}` : null }, r.text);
  if (r.fel === 'folder') {
    const n = r.nod;
    const deschis = S.deschise.has(n.cod);
    const are = areContinut(n);
    return h(
      'div',
      {
        class: `rand folder${S.folder === n ? ' ales' : ''}`,
        'data-cod': n.cod,
        'data-t': 'folder',
        title: `${n.cod} ${n.nume}\n${n.cale}\nclic: îl alegi ca folder țintă · ›: îl vezi`,
        role: 'treeitem',
        'aria-expanded': are ? String(deschis) : null,
        'aria-selected': String(S.folder === n),
        onclick: () => alegeTinta(n),
        ondblclick: () => comuta(n),
      },
      h('span', { class: 'fara-bifa' }),
      h('span', { class: 'cod' }, n.cod),
      h('span', { class: 'adanc', style: `width:${pad}` }),
      h(
        'button',
        {
          class: 'sageata',
          tabindex: -1,
          'aria-label': deschis ? 'Strânge' : 'Deschide',
          onclick: (e: Event) => {
            e.stopPropagation();
            comuta(n);
          },
        },
        are ? (deschis ? '▾' : '▸') : '·',
      ),
      h('span', { class: 'nume' }, n.nume),
      // Not known until the whole tree has come.
      h('span', { class: 'numar-acte', title: n.total === undefined ? 'se încarcă…' : 'acte în folder și în subfoldere' }, n.total === undefined ? '…' : String(n.total)),
      h(
        'button',
        {
          class: 'arata',
          tabindex: -1,
          'data-t': 'arata-folder',
          'aria-label': `Arată folderul ${n.cod} ${n.nume}`,
          title: 'Arată folderul: actele lui, redenumire, subfoldere',
          onclick: (e: Event) => {
            e.stopPropagation();
            arataFolder(n);
          },
        },
        '›',
      ),
    );
  }
  const d = r.d;
  const z = termenApropiat(d.f);
  const arh = S.acte.get(d.cale);
  const cb = arh
    ? h('input', {
        type: 'checkbox',
        tabindex: -1,
        'aria-label': `Bifează ${numeAfisat(d)}`,
        checked: S.bifate.has(d.cale),
        onclick: (e: Event) => e.stopPropagation(),
        onchange: (e: Event) => bifeaza(d.cale, (e.target as HTMLInputElement).checked),
      })
    : h('span', { class: 'fara-bifa' });
  return h(
    'div',
    {
      class: `rand act${S.act === d.cale ? ' ales' : ''}`,
      'data-cale': d.cale,
      'data-t': 'act-arbore',
      title: `${d.cod ? `${d.cod} · ` : ''}${numeAfisat(d)}\n${d.cale}`,
      role: 'treeitem',
      onclick: () => deschideAct(d.cale),
    },
    cb,
    h('span', { class: 'cod' }, d.cod || 'masă'),
    h('span', { class: 'adanc', style: `width:${pad}` }),
    h('span', { class: 'fara-sageata' }),
    h('span', { class: 'nume' }, numeAfisat(d)),
    arh?.masa ? h('span', { class: 'eticheta info', title: 'o copie e scoasă pe masă' }, 'pe masă') : null,
    semnNor(d),
    z !== null ? h('span', { class: 'eticheta avert' }, z < 0 ? 'expirat' : z === 0 ? 'azi' : nr(z, 'zi', 'zile')) : null,
  );
}

function bifeaza(cale: string, da: boolean): void {
  if (da) S.bifate.add(cale);
  else S.bifate.delete(cale);
  deseneazaBara();
}

function taste(r: RandArb, i: number, e: KeyboardEvent): boolean {
  if (e.altKey || e.ctrlKey || e.metaKey) return false;
  const parinte = (n: Nod | undefined) => {
    if (!n) return false;
    const j = arbore.indexOf((x) => x.fel === 'folder' && x.nod === n);
    return j >= 0 && arbore.focus(j);
  };
  if (r.fel === 'folder') {
    const n = r.nod;
    const deschis = S.deschise.has(n.cod);
    switch (e.key) {
      case 'ArrowRight':
        if (!deschis && areContinut(n)) comuta(n);
        else arbore.focus(i + 1);
        return true;
      case 'ArrowLeft':
        if (deschis) comuta(n);
        else parinte(n.parinte);
        return true;
      case 'Enter':
        arataFolder(n);
        return true;
      case ' ':
        alegeTinta(n);
        return true;
    }
    return false;
  }
  if (r.fel === 'act') {
    switch (e.key) {
      case 'ArrowLeft':
        parinte(r.d.folder);
        return true;
      case 'Enter':
        void deschideAct(r.d.cale);
        return true;
      case ' ':
        if (S.acte.has(r.d.cale)) {
          bifeaza(r.d.cale, !S.bifate.has(r.d.cale));
          arbore.refresh();
        }
        return true;
    }
  }
  return false;
}

function comuta(n: Nod): void {
  if (S.deschise.has(n.cod)) S.deschise.delete(n.cod);
  else S.deschise.add(n.cod);
  deseneazaArbore();
}

// "Deschide tot" needs every folder: before the whole tree has come it is
// done when it comes, unless the user folded everything meanwhile.
let deschideLaSosire = 0;
function pliaza(tot: boolean): void {
  const cerut = ++deschideLaSosire;
  if (tot && !S.intreg) {
    mesaj('Fișetul se încarcă… se deschide tot când a venit.', 'info');
    void asteaptaIntregul().then(() => {
      if (cerut === deschideLaSosire) pliaza(true);
    });
    return;
  }
  S.deschise.clear();
  if (tot) for (const c of S.noduri.keys()) S.deschise.add(c);
  deseneazaArbore();
}

// The target of filing and moving; the centre stays as it is.
export function alegeTinta(n: Nod | null): void {
  S.folder = n;
  arbore.refresh();
  deseneazaTinta();
  anunta('panou');
  if (S.vedere === 'folder') anunta('centru');
}

// Shows a folder (null: the whole archive) in the centre; it becomes the
// target too, since that is where one works.
export function arataFolder(n: Nod | null): void {
  void lasaCentrul().then((ok) => {
    if (ok) arataAcum(n);
  });
}

function arataAcum(n: Nod | null): void {
  if (n) void incarcaFolder(n);
  S.vazut = n;
  if (n) S.folder = n;
  S.vedere = 'folder';
  anunta('tot');
}

function deseneazaTinta(): void {
  tinta.replaceChildren(
    S.folder
      ? h('span', {}, 'Folder țintă: ', h('strong', { 'data-t': 'folder-ales', title: S.folder.cale }, `${S.folder.cod} ${S.folder.nume}`))
      : h('span', { class: 'slab' }, 'Clic pe un folder îl alege ca țintă pentru acte.'),
  );
}

export function deseneazaArbore(): void {
  const cauta = deseneazaRezultate();
  arbore.el.hidden = cauta;
  if (!cauta) {
    const randuri = randuriArbore();
    // The code column is as wide as the longest code, so names line up.
    let lat = 2;
    for (const r of randuri) {
      const c = r.fel === 'folder' ? r.nod.cod : r.fel === 'act' ? r.d.cod || 'masă' : '';
      if (c.length > lat) lat = c.length;
    }
    arbore.el.style.setProperty('--cod', `${lat}ch`);
    arbore.setItems(randuri);
  }
  deseneazaTinta();
  deseneazaBara();
}

export function reimprospateazaRanduri(): void {
  arbore.refresh();
}

// Moves the focus into the tree: the target folder's row, else the first.
export function focusArbore(): void {
  const i = S.folder ? arbore.indexOf((x) => x.fel === 'folder' && x.nod === S.folder) : 0;
  arbore.focus(Math.max(0, i));
}

// The bar has a height of its own whether or not anything is ticked, so
// ticking never moves the rows under the mouse.
export function deseneazaBara(): void {
  const n = S.bifate.size;
  const parti: Node[] = [];
  if (n) {
    parti.push(
      h('span', { class: 'bifate-nr' }, `${nr(n, 'act bifat', 'acte bifate')}`),
      h('button', { class: 'mic', 'data-t': 'muta-bifate', onclick: () => muta([...S.bifate]), disabled: !S.folder, title: S.folder ? `în ${S.folder.cod} ${S.folder.nume}` : 'alege întâi folderul țintă' }, 'Mută în folderul țintă'),
      h('button', { class: 'mic', 'data-t': 'adu-bifate', onclick: () => adu([...S.bifate]) }, 'Scoate pe masă'),
      h('button', { class: 'mic', 'data-t': 'debifeaza', onclick: () => { S.bifate.clear(); deseneazaArbore(); } }, 'Debifează'),
    );
  } else if (!S.ultimaMutare?.length) {
    parti.push(h('span', { class: 'slab' }, 'Bifează acte ca să le muți împreună sau să le scoți pe masă.'));
  }
  if (S.ultimaMutare?.length) {
    parti.push(h('button', { class: 'mic', 'data-t': 'anuleaza-mutare', onclick: anuleazaMutarea }, `Anulează ultima mutare (${S.ultimaMutare.length})`));
  }
  bara.replaceChildren(...parti);
}

// The left column: its head, the target line, the tree and the ticked bar.
export function construiesteArbore(): HTMLElement {
  arbore = new VList<RandArb>(28, randArbore, { cls: 'arbore', cheie, taste });
  arbore.el.setAttribute('role', 'tree');
  arbore.el.setAttribute('aria-label', 'Fișetul');
  arbore.el.dataset.t = 'arbore';
  const antet = h(
    'div',
    { class: 'arb-antet' },
    h('strong', {}, 'Fișetul'),
    h('button', { class: 'mic', onclick: () => arataFolder(null), title: 'Creează foldere la rădăcina fișetului' }, 'Foldere noi'),
    h('button', { class: 'mic', onclick: () => pliaza(true) }, 'Deschide tot'),
    h('button', { class: 'mic', onclick: () => pliaza(false) }, 'Strânge tot'),
  );
  oOprire(antet);
  oOprire(bara);
  return h(
    'aside',
    { class: 'stanga', 'aria-label': 'Fișetul' },
    antet,
    tinta,
    arbore.el,
    construiesteRezultate(),
    bara,
    linieCitire(),
  );
}

pe('arbore', deseneazaArbore);
pe('bara', deseneazaBara);
// The rows of every list on screen follow the chosen document.
pe('randuri', reimprospateazaListele);
