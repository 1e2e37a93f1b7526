// The frame of the page: the top bar with search, the views' menu, refresh,
// import and exit; the centre where the chosen view is drawn; the keys that
// hold for the whole page; reloading when the window comes back to the
// front; and stopping the program.

import { cere } from './api';
import { h, dialog, dialogDeschis, mesaj } from './ui';
import { S, Vedere, incarca, incarcatLa, inchideAct, anunta } from './state';
import { benzi, citesteStarea } from './fiset';

const el = {
  app: document.getElementById('app')!,
  centru: h('section', { class: 'centru', 'aria-label': 'Lucru', tabindex: -1 }),
  tavaNr: h('span', { class: 'nr' }),
  cauta: h('input', { type: 'search', placeholder: 'Caută în fișe și în textul actelor…', 'aria-label': 'Caută în fișe și în textul actelor', 'data-t': 'cauta' }) as HTMLInputElement,
  meniu: new Map<Vedere, HTMLButtonElement>(),
};

export interface Cadru {
  stanga: HTMLElement;
  panou: HTMLElement;
  importa: (f: File[]) => void;
  // Asks to move to another view; false when the user stays.
  schimba: (v: Vedere) => Promise<boolean>;
  // Reads the open card again after a refresh (unsaved changes stay).
  dupaReimprospatare: () => void;
  // Something typed is not saved (the browser then asks before closing).
  nesalvat: () => boolean;
}

let cadru: Cadru;

export function construieste(c: Cadru): void {
  cadru = c;
  const nav = (v: Vedere, text: string, extra?: Node) => {
    const b = h('button', { class: 'nav', 'data-t': `nav-${v}`, onclick: () => void c.schimba(v) }, text, extra);
    el.meniu.set(v, b);
    return b;
  };
  el.cauta.addEventListener('input', () => {
    S.cautare = el.cauta.value;
    anunta('arbore');
  });
  const alege = h('input', { type: 'file', multiple: true, hidden: true, 'data-t': 'import-fisiere' }) as HTMLInputElement;
  alege.addEventListener('change', () => {
    if (alege.files) c.importa([...alege.files]);
    alege.value = '';
  });
  const antet = h(
    'header',
    {},
    h('div', { class: 'sigla' }, 'OLVI'),
    el.cauta,
    h(
      'nav',
      { 'aria-label': 'Vederi' },
      nav('masa', 'Masa'),
      nav('termene', 'Termene'),
      nav('tava', 'Tava ', el.tavaNr),
      nav('cos', 'Coș'),
      nav('salvare', 'Copie de siguranță'),
      nav('parametri', 'Parametri'),
    ),
    h(
      'div',
      { class: 'antet-dreapta' },
      h('button', { class: 'nav', 'data-t': 'reimprospateaza', title: 'Citește din nou cabinetul (și ce s-a schimbat în afara paginii)', onclick: () => void reimprospateaza(true) }, 'Reîmprospătează'),
      h('button', { class: 'nav', 'data-t': 'adauga-fisiere', onclick: () => alege.click(), title: 'sau trage fișierele oriunde în pagină' }, 'Adaugă fișiere'),
      alege,
      h('button', { class: 'iesire', 'data-t': 'iesire', onclick: iesire }, 'Ieșire'),
    ),
  );
  el.app.replaceChildren(antet, benzi, h('main', {}, c.stanga, el.centru, c.panou));
  pregatesteTastatura();
  window.addEventListener('focus', () => {
    // Back from Explorer or another program: what changed there shows.
    if (Date.now() - incarcatLa > 1500 && !dialogDeschis()) void reimprospateaza(false);
  });
  window.addEventListener('beforeunload', (e) => {
    if (c.nesalvat()) e.preventDefault();
  });
}

// Reads the cabinet again; `tot` (the button) says so when done.
export async function reimprospateaza(tot: boolean): Promise<void> {
  // First: a reader that can take the cabinet over now does, and the
  // listings that follow are a writer's.
  await citesteStarea();
  await incarca();
  cadru.dupaReimprospatare();
  if (tot) mesaj('Cabinetul s-a citit din nou.', 'info');
}

export function deseneazaCentru(continut: Node[]): void {
  for (const [v, b] of el.meniu) {
    b.classList.toggle('activ', v === S.vedere);
    if (v === S.vedere) b.setAttribute('aria-current', 'page');
    else b.removeAttribute('aria-current');
  }
  el.tavaNr.textContent = S.tava.length ? `(${S.tava.length})` : '';
  // Redrawing the view the focus is in keeps it in the same control.
  const a = document.activeElement as HTMLElement | null;
  const tinea = a && el.centru.contains(a) ? a.dataset.t : undefined;
  el.centru.replaceChildren(...continut);
  el.centru.dataset.vedere = S.vedere;
  if (tinea) el.centru.querySelector<HTMLElement>(`[data-t="${tinea}"]`)?.focus();
}

// Rows are clickable divs: Enter on a focused row acts like a click (lists
// that handle their own keys mark the event as handled). Escape closes the
// document panel when nothing nearer is open.
function pregatesteTastatura(): void {
  document.addEventListener('keydown', (e) => {
    const t = e.target as HTMLElement;
    if (e.defaultPrevented || dialogDeschis()) return;
    if (e.key === 'Enter' && t.classList?.contains('rand')) {
      e.preventDefault();
      t.click();
    } else if (e.key === 'Escape' && S.act) {
      const inPanou = !!t.closest?.('.panou');
      void inchideAct().then((ok) => {
        if (ok && inPanou) el.centru.focus();
      });
    }
  });
}

async function iesire(): Promise<void> {
  const intrebare = cadru.nesalvat()
    ? 'Ai schimbări nesalvate (o fișă sau parametrii): se pierd dacă oprești OLVI. Oprești OLVI? Pagina nu va mai funcționa până îl pornești din nou.'
    : 'Oprești OLVI? Pagina nu va mai funcționa până îl pornești din nou.';
  const r = await dialog('Ieșire', intrebare, [{ text: 'Oprește OLVI', valoare: 'da', fel: 'principal' }]);
  if (r !== 'da') return;
  await cere('/api/iesire');
  document.title = 'OLVI';
  el.app.replaceChildren(h('div', { class: 'sfarsit', 'data-t': 'oprit' }, h('h1', {}, 'OLVI s-a oprit.'), h('p', {}, 'Poți închide fereastra.')));
}
