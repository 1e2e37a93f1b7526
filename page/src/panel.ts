// The document panel: the chosen document's name and code, what can be done
// with it, its preview and its record card. Beside the centre on wide
// screens, over it on narrow ones (the style sheet decides).

import { fileUrl } from './api';
import { extensie, seUneste, IMAGINI } from './fisiere';
import { h } from './ui';
import { S, cautaAdus, cereri, dePeMasa, gasesteAct, inchideAct, numeAfisat, pe } from './state';
import { adu, exporta, muta, puneInFiset, simplu, sterge, telefon } from './actions';
import { inTava } from './tray';
import { incarcaFisa } from './card';

let previzualizare = true;
let panou: HTMLElement;

export function construiestePanou(): HTMLElement {
  panou = h('section', { class: 'panou', 'aria-label': 'Actul ales' });
  return panou;
}

export function deseneazaPanou(): void {
  const cale = S.act;
  panou.hidden = !cale;
  document.querySelector('main')?.classList.toggle('cu-panou', !!cale);
  if (!cale) {
    panou.replaceChildren();
    delete panou.dataset.cale;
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
          title: f ? `în ${f.cod} ${f.nume}` : 'alege întâi folderul țintă în fișet',
          onclick: () => puneInFiset(cale),
        },
        f ? `Pune în fișet: ${f.cod} ${f.nume}` : 'Pune în fișet (alege folderul țintă)',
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
      h('button', { 'data-t': 'muta', disabled: !f || arh?.masa, onclick: () => muta([cale]) }, f ? `Mută în ${f.cod}` : 'Mută (alege folderul țintă)'),
    );
  }
  butoane.push(
    h('button', { onclick: () => simplu('/api/deschide', { cale }, 'S-a deschis cu programul lui.') }, 'Deschide'),
    h('button', { onclick: () => telefon(cale) }, 'Pentru telefon'),
    h('button', { onclick: () => exporta(cale, a) }, 'Exportă o copie'),
    h('button', { class: 'pericol', 'data-t': 'sterge', onclick: () => sterge(cale) }, 'Șterge'),
  );
  const antet = h(
    'div',
    { class: 'panou-antet' },
    h('div', {}, h('h2', { 'data-t': 'titlu-act', tabindex: -1 }, nume), h('div', { class: 'slab cale' }, a?.cod ? `cod ${a.cod} · ${cale}` : cale)),
    h('button', { class: 'inchide', 'aria-label': 'Închide actul', 'data-t': 'inchide-act', title: 'Închide (Esc)', onclick: () => void inchideAct() }, '✕'),
  );
  const info = adus
    ? h(
        'div',
        { class: `caseta ${adus.lipsa ? 'pericol' : 'info'}` },
        adus.lipsa
          ? `Copie scoasă din fișet; originalul (${adus.orig}) nu mai există.`
          : `Copie scoasă din fișet. Originalul: ${adus.orig}. Fișa e a originalului.`,
      )
    : h('div', { hidden: true });
  const actiuni = h('div', { class: 'actiuni' }, butoane);
  const focus = document.activeElement as HTMLElement | null;
  const focusSus = !!focus && panou.contains(focus) && !focus.closest('.previzualizare, .fisa');
  const focusT = focus?.dataset.t;
  if (panou.dataset.cale === cale && panou.querySelector('.sus')) {
    // The same document: only its head and buttons change; the preview and
    // the card stay as they are (a frame moved in the page loads again).
    panou.querySelector('.sus')!.replaceChildren(antet, info, actiuni);
  } else {
    const formular = h('div', { class: 'fisa' }, h('p', { class: 'slab' }, 'Se încarcă fișa…'));
    const prev = h('div', { class: 'previzualizare' }, previzualizare ? vedereFisier(cale) : null);
    panou.replaceChildren(
      h('div', { class: 'sus' }, antet, info, actiuni),
      h(
        'label',
        { class: 'comutator' },
        h('input', {
          type: 'checkbox',
          checked: previzualizare,
          onchange: (e: Event) => {
            previzualizare = (e.target as HTMLInputElement).checked;
            prev.replaceChildren(...(previzualizare ? [vedereFisier(cale)] : []));
          },
        }),
        ' Previzualizare',
      ),
      prev,
      formular,
    );
    panou.dataset.cale = cale;
    void incarcaFisa(cale, formular);
  }
  if (focusSus) {
    const inapoi = (focusT && panou.querySelector<HTMLElement>(`.sus [data-t="${focusT}"]`)) || panou.querySelector<HTMLElement>('[data-t=titlu-act]');
    inapoi?.focus();
  }
}

// Reads the open document's card again (a refresh), keeping unsaved changes.
export function recitesteFisa(): void {
  const loc = panou.querySelector<HTMLElement>('.fisa');
  if (S.act && loc) void incarcaFisa(S.act, loc);
}

export function focusPanou(): void {
  (panou.querySelector('[data-t=titlu-act]') as HTMLElement | null)?.focus();
}

function vedereFisier(cale: string): HTMLElement {
  const e = extensie(cale);
  const src = fileUrl(cale);
  if (e === 'pdf') return h('iframe', { src, title: 'Previzualizare PDF', 'data-t': 'prev-pdf' });
  if (IMAGINI.includes(e)) return h('img', { src, alt: 'Previzualizare', 'data-t': 'prev-img' });
  if (e === 'txt') return h('iframe', { src, title: 'Previzualizare text' });
  return h('p', { class: 'slab' }, 'Fișierul acesta nu se poate arăta aici; apasă „Deschide”.');
}

pe('panou', deseneazaPanou);
cereri.focusPanou = focusPanou;
