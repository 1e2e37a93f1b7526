// The search results, drawn in the tree's place while the search box holds
// something: best first, each with its code and name and, when the words
// were found in its text, the passage around them with the words marked.
// A click opens the document in the panel, where it shows.

import { h, dialog } from './ui';
import { VList } from './vlist';
import { S, deschideAct, numeAfisat } from './state';
import { cauta, cautabil, fragmente, Gasit } from './search';
import { necitite, nrActe, rezumatNecitite, stareText } from './citire';

const INALTIME = 56; // the name, then two lines of the passage

let lista: VList<Gasit>;
// The query whose results are shown ('' none), and the number of the last
// one asked: an answer to an older one is not drawn.
let aratat = '';
let cerute = 0;
const antet = h('div', { class: 'rez-antet', 'data-t': 'rezultate-antet' });
const el = h('div', { class: 'rezultate', hidden: true });

function rand(g: Gasit): HTMLElement {
  const d = g.d;
  if (g.inText && g.bucati === undefined) cerePasaj(g);
  const bucati = g.inText ? g.bucati : null;
  return h(
    'div',
    {
      class: `rand gasit${S.act === d.cale ? ' ales' : ''}`,
      'data-cale': d.cale,
      'data-t': 'rezultat',
      title: d.cale,
      onclick: () => deschideAct(d.cale),
    },
    h(
      'div',
      { class: 'rez-sus' },
      h('span', { class: 'cod' }, d.cod || (d.cale.startsWith('masa/') ? 'masă' : '')),
      h('span', { class: 'nume' }, numeAfisat(d)),
    ),
    h(
      'div',
      { class: 'rez-text', 'data-t': 'fragment' },
      bucati
        ? bucati.map((b) => (b.potrivit ? h('mark', {}, b.t) : b.t))
        : bucati === undefined
          ? '…'
          : h('span', { class: 'slab' }, 'folder' in d && d.folder ? `în fișă · ${d.folder.cod} ${d.folder.nume}` : 'în fișă'),
    ),
  );
}

export function construiesteRezultate(): HTMLElement {
  // Up from the first result goes back to the search box.
  const taste = (_g: Gasit, i: number, e: KeyboardEvent) => {
    if (e.key !== 'ArrowUp' || i > 0) return false;
    document.querySelector<HTMLElement>('[data-t=cauta]')?.focus();
    return true;
  };
  lista = new VList<Gasit>(INALTIME, rand, { cls: 'lista-rezultate', cheie: (g) => g.d.cale, taste });
  lista.el.dataset.t = 'rezultate';
  el.append(antet, lista.el);
  return el;
}

// The passages of the rows drawn without one, asked for together once
// the rows in view are drawn.
let lipsa: Gasit[] = [];
let inDrum = new WeakSet<Gasit>();
function cerePasaj(g: Gasit): void {
  if (inDrum.has(g)) return;
  inDrum.add(g);
  if (!lipsa.length) {
    queueMicrotask(() => {
      const l = lipsa;
      const q = aratat;
      lipsa = [];
      void fragmente(q, l.map((x) => x.d.cale)).then((b) => {
        if (q !== aratat) return;
        l.forEach((x, i) => (x.bucati = b[i]));
        lista.refresh();
      });
    });
  }
  lipsa.push(g);
}

// Shows or hides the results; runs the search when it shows them. The
// results of another query are taken away at once, so that what shows is
// never an older query's; they come when the engine answers.
export function deseneazaRezultate(): boolean {
  const q = S.cautare.trim();
  el.hidden = !q;
  const nr = ++cerute;
  if (!q) {
    aratat = '';
    return false;
  }
  if (q !== aratat || !cautabil()) {
    aratat = '';
    antet.replaceChildren();
    lista.setItems([]);
  }
  // The search runs over the whole cabinet: until it has come, nothing
  // found would be a wrong answer (the load asks again once it is there).
  if (!cautabil()) {
    antet.replaceChildren(h('span', { class: 'slab', 'data-t': 'cautare-se-incarca' }, 'Se încarcă fișetul… căutarea pornește când a venit tot.'));
    return true;
  }
  void cauta(q).then((gasite) => {
    if (nr === cerute && gasite) deseneaza(q, gasite);
  });
  return true;
}

function deseneaza(q: string, gasite: Gasit[]): void {
  aratat = q;
  lipsa = [];
  inDrum = new WeakSet();
  const stare = stareText();
  antet.replaceChildren(
    h('span', { 'data-t': 'numar-gasite' }, gasite.length === 1 ? '1 act găsit' : gasite.length ? `${nrActe(gasite.length)} găsite` : 'Niciun act nu se potrivește.'),
  );
  if (stare) antet.append(h('div', { class: 'slab', 'data-t': 'stare-text' }, stare));
  const nevazute = necitite();
  if (nevazute.length) {
    antet.append(
      h(
        'div',
        { class: 'slab', 'data-t': 'necitite' },
        `${rezumatNecitite(nevazute)}. `,
        h('button', { class: 'mic', 'data-t': 'arata-necitite', onclick: () => void aratNecitite() }, 'Arată-le'),
      ),
    );
  }
  lista.setItems(gasite);
}

// The documents search cannot read, each opening in the panel (a PDF with
// a password asks for it there, and is read once it is given).
async function aratNecitite(): Promise<void> {
  let ales = '';
  const randuri = necitite().map((x) =>
    h(
      'li',
      {},
      h('button', { class: 'legatura', 'data-t': 'necitit', 'data-cale': x.cale, onclick: (e: Event) => {
        ales = x.cale;
        ((e.target as HTMLElement).closest('.dialog')?.querySelector('.butoane button') as HTMLElement | null)?.click();
      } }, x.cale.split('/').pop() || x.cale),
      ` · ${x.motiv}`,
    ),
  );
  await dialog(
    'Acte pe care căutarea nu le poate citi',
    h(
      'div',
      {},
      h('p', {}, 'Căutarea găsește aceste acte doar după fișa lor. Un PDF cu parolă se citește după ce îl deschizi și dai parola.'),
      h('ul', { class: 'necitite' }, randuri),
    ),
    [],
    'Închide',
  );
  if (ales) await deschideAct(ales);
}

// The focus on the first result, from the search box; false when none.
export function focusRezultate(): boolean {
  return !el.hidden && lista.focus(0);
}

export function reimprospateazaRezultate(): void {
  if (!el.hidden) lista.refresh();
}
