// The frame of the page: the top bar with search and the views' menu, the
// centre where the chosen view is drawn, the keyboard's row activation, and
// stopping the program.

import { cere } from './api';
import { h, dialog } from './ui';
import { S, Vedere, arata, vede } from './state';

const el = {
  app: document.getElementById('app')!,
  centru: h('section', { class: 'centru', 'aria-label': 'Lucru' }),
  tavaNr: h('span', { class: 'nr' }),
  cauta: h('input', { type: 'search', placeholder: 'Caută în fișe și în textul actelor…', 'aria-label': 'Caută', 'data-t': 'cauta' }) as HTMLInputElement,
  meniu: new Map<Vedere, HTMLButtonElement>(),
};

// Builds the page around the tree column and the document panel;
// `importa` takes the files picked with "Adaugă fișiere".
export function construieste(stanga: HTMLElement, panou: HTMLElement, importa: (f: File[]) => void): void {
  const nav = (v: Vedere, text: string, extra?: Node) => {
    const b = h('button', { class: 'nav', 'data-t': `nav-${v}`, onclick: () => arata(v) }, text, extra);
    el.meniu.set(v, b);
    return b;
  };
  el.cauta.addEventListener('input', () => {
    S.cautare = el.cauta.value;
    vede.arbore();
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
  el.app.replaceChildren(antet, h('main', {}, stanga, el.centru, panou));
}

export function deseneazaCentru(continut: Node[]): void {
  for (const [v, b] of el.meniu) b.classList.toggle('activ', v === S.vedere);
  el.tavaNr.textContent = S.tava.length ? `(${S.tava.length})` : '';
  el.centru.replaceChildren(...continut);
  el.centru.dataset.vedere = S.vedere;
}

// Rows are clickable divs; Enter on a focused row acts like a click.
export function pregatesteTastatura(): void {
  document.addEventListener('keydown', (e) => {
    const t = e.target as HTMLElement;
    if (e.key === 'Enter' && t.classList?.contains('rand')) t.click();
  });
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
