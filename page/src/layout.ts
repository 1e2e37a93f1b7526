// The frame of the page: the top bar with search, the views' menu, refresh,
// import and exit; the centre where the chosen view is drawn; the keys that
// hold for the whole page; reloading when the window comes back to the
// front; and stopping the program.

import { cere } from './api';
import { h, dialog, dialogDeschis, mesaj, oOprire } from './ui';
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
  // Down from the search box: the focus on the first result; false when
  // there is none.
  inRezultate: () => boolean;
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
  el.cauta.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' && c.inRezultate()) e.preventDefault();
  });
  const alege = h('input', { type: 'file', multiple: true, hidden: true, 'data-t': 'import-fisiere' }) as HTMLInputElement;
  alege.addEventListener('change', () => {
    if (alege.files) c.importa([...alege.files]);
    alege.value = '';
  });
  // The views' menu is one Tab stop: the arrows move in it.
  const meniu = h(
    'nav',
    { 'aria-label': 'Vederi' },
    nav('masa', 'Masa'),
    nav('termene', 'Termene'),
    nav('tava', 'Tava ', el.tavaNr),
    nav('cos', 'Coș'),
    nav('salvare', 'Copie de siguranță'),
    nav('parametri', 'Parametri'),
  );
  oOprire(meniu);
  const antet = h(
    'header',
    {},
    h('div', { class: 'sigla' }, 'OLVI'),
    el.cauta,
    meniu,
    h(
      'div',
      { class: 'antet-dreapta' },
      h('button', { class: 'nav', 'data-t': 'reimprospateaza', title: 'Citește din nou cabinetul (și ce s-a schimbat în afara paginii)', onclick: () => void reimprospateaza(true) }, 'Reîmprospătează'),
      h('button', { class: 'nav', 'data-t': 'adauga-fisiere', onclick: () => alege.click(), title: 'sau trage fișierele oriunde în pagină' }, 'Adaugă fișiere'),
      alege,
      h('button', { class: 'iesire', 'data-t': 'iesire', onclick: iesire }, 'Ieșire'),
    ),
  );
  const main = h('main', {}, c.stanga, el.centru, c.panou);
  el.app.replaceChildren(antet, benzi, main);
  pregatesteDespartitorul(main);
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
  // Redrawing the view the focus is in keeps it in the same control, of
  // the same document's row when it was in one (its row itself when the
  // control is now disabled: a "+ tavă" once the document is in the tray).
  const a = document.activeElement as HTMLElement | null;
  const tinea = a && el.centru.contains(a) ? a.dataset.t : undefined;
  const rand = a?.closest<HTMLElement>('[data-cale]')?.dataset.cale;
  el.centru.replaceChildren(...continut);
  el.centru.dataset.vedere = S.vedere;
  if (!tinea && !rand) return;
  const r = rand ? el.centru.querySelector<HTMLElement>(`[data-cale="${CSS.escape(rand)}"]`) : null;
  const c = r ? (r.dataset.t === tinea ? r : r.querySelector<HTMLElement>(`[data-t="${tinea}"]`)) : el.centru.querySelector<HTMLElement>(`[data-t="${tinea}"]`);
  if (c && !(c as HTMLButtonElement).disabled) c.focus();
  else r?.focus();
}

// Rows are clickable divs: Enter on a focused row acts like a click (lists
// that handle their own keys mark the event as handled). Escape closes the
// document panel when nothing nearer is open, also from inside a preview's
// frame (a PDF or a text shown in the page's own origin), whose keys the
// page would not see otherwise.
function pregatesteTastatura(): void {
  const escape = (inPanou: boolean) => {
    void inchideAct().then((ok) => {
      if (ok && inPanou) el.centru.focus();
    });
  };
  document.addEventListener('keydown', (e) => {
    const t = e.target as HTMLElement;
    if (e.defaultPrevented || dialogDeschis()) return;
    if (e.key === 'Enter' && t.classList?.contains('rand')) {
      e.preventDefault();
      t.click();
    } else if (e.key === 'Escape' && S.act) {
      escape(!!t.closest?.('.panou'));
    }
  });
  const inCadru = (f: HTMLIFrameElement) => {
    let d: Document | null = null;
    try {
      d = f.contentDocument;
    } catch {
      return; // another origin's: its keys are its own
    }
    if (!d || (d as Document & { olviEsc?: boolean }).olviEsc) return;
    (d as Document & { olviEsc?: boolean }).olviEsc = true;
    d.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || e.defaultPrevented || dialogDeschis() || !S.act) return;
      e.preventDefault();
      escape(!!f.closest('.panou'));
    });
  };
  // `load` does not bubble: caught on its way down.
  document.addEventListener('load', (e) => {
    if (e.target instanceof HTMLIFrameElement) inCadru(e.target);
  }, true);
}

// The border between the tree and the centre: dragged, it sets the tree's
// width, which the page remembers.
const LATIME_ARBORE = 'olvi.latimeArbore';
function pregatesteDespartitorul(main: HTMLElement): void {
  const lat = (px: number) => Math.round(Math.max(200, Math.min(px, window.innerWidth - 320, 900)));
  const pune = (px: number) => main.style.setProperty('--stanga', `${lat(px)}px`);
  const tinut = Number(localStorage.getItem(LATIME_ARBORE));
  if (tinut > 0) pune(tinut);
  const d = h('div', { class: 'despartitor', 'data-t': 'despartitor', role: 'separator', 'aria-orientation': 'vertical', 'aria-label': 'Lățimea fișetului', title: 'Trage ca să lărgești sau să îngustezi fișetul' });
  d.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    d.setPointerCapture(e.pointerId);
    const stanga = main.getBoundingClientRect().left;
    const muta = (m: PointerEvent) => pune(m.clientX - stanga);
    const gata = () => {
      d.removeEventListener('pointermove', muta);
      d.removeEventListener('pointerup', gata);
      d.removeEventListener('pointercancel', gata);
      const v = parseInt(main.style.getPropertyValue('--stanga'), 10);
      if (v > 0) localStorage.setItem(LATIME_ARBORE, String(v));
    };
    d.addEventListener('pointermove', muta);
    d.addEventListener('pointerup', gata);
    d.addEventListener('pointercancel', gata);
  });
  main.append(d);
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
