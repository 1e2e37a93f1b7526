// The document panel: the chosen document's name and code, what can be done
// with it, its preview and its record card. Beside the centre on wide
// screens, over it on narrow ones (the style sheet decides).

import { fetchBytes, fileUrl } from './api';
import { extensie, seUneste, DECODATE, IMAGINI } from './fisiere';
import { decodeaza, panza } from './decodare';
import { cereParola } from './parola';
import { felText, salveazaCititCuParola } from './citire';
import type * as Motor from './ocr/motor';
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
  // Before the whole tree came, a document of the deadlines' short list.
  const arh = S.acte.get(cale) || S.termeneVarf?.get(cale);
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
    if (dePeMasa(cale) && seUneste(cale)) {
      const inTavaDeja = S.tava.includes(cale);
      butoane.push(h('button', { onclick: () => inTava(cale), disabled: inTavaDeja, title: inTavaDeja ? 'E deja în tavă' : '' }, 'Pune în tavă'));
    }
  } else {
    butoane.push(
      h(
        'button',
        { 'data-t': 'adu', onclick: () => adu([cale]), disabled: arh?.masa, title: arh?.masa ? 'O copie e deja pe masă' : 'o copie pe masă; originalul rămâne în fișet' },
        arh?.masa ? 'E scos pe masă' : 'Scoate pe masă',
      ),
      h(
        'button',
        {
          'data-t': 'muta',
          disabled: !f || arh?.masa,
          // A disabled button says why.
          title: arh?.masa
            ? 'Nu se mută cât timp e scos pe masă: pune întâi copia înapoi la locul lui sau șterge-o de pe masă'
            : f
              ? `în ${f.cod} ${f.nume}`
              : 'alege întâi folderul țintă în fișet',
          onclick: () => muta([cale]),
        },
        f ? `Mută în ${f.cod}` : 'Mută (alege folderul țintă)',
      ),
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

// Width of the pages the page draws itself, in pixels.
const LATIME_PAGINA = 1000;
const RUTA_MOTOR = '/ocr/motor.mjs';

function vedereFisier(cale: string): HTMLElement {
  const e = extensie(cale);
  const src = fileUrl(cale);
  if (e === 'pdf') {
    // A PDF that needs its password is drawn in the page, which asks for it
    // in Romanian; one not read yet, or that could not be read (a locked
    // one was marked so before its kind was known), is looked at first.
    // How it was read is the search engine's to say.
    const loc = h('div', {});
    void felText(cale).then((fel) =>
      loc.replaceWith(
        fel === 'parola' || fel === undefined || fel === 'eroare'
          ? pdfInPagina(cale, fel === 'parola')
          : h('iframe', { src, title: 'Previzualizare PDF', 'data-t': 'prev-pdf' }),
      ),
    );
    return loc;
  }
  if (DECODATE.includes(e)) return paginiDecodate(cale, e);
  if (IMAGINI.includes(e)) return h('img', { src, alt: 'Previzualizare', 'data-t': 'prev-img' });
  if (e === 'txt') return h('iframe', { src, title: 'Previzualizare text' });
  return h('p', { class: 'slab' }, 'Fișierul acesta nu se poate arăta aici; apasă „Deschide”.');
}

pe('panou', deseneazaPanou);
cereri.focusPanou = focusPanou;

function pagini(stare: string): HTMLElement {
  return h('div', { class: 'pagini', 'data-t': 'prev-pagini' }, h('p', { class: 'slab', 'data-t': 'prev-stare' }, stare));
}

// A HEIC photo or every page of a TIFF, decoded in the page.
function paginiDecodate(cale: string, ext: string): HTMLElement {
  const el = pagini('Se pregătește previzualizarea…');
  void (async () => {
    try {
      const p = await decodeaza(await fetchBytes(cale), ext);
      el.replaceChildren(...p.map((x, i) => {
        const c = panza(x, LATIME_PAGINA * 1.5);
        c.dataset.t = 'prev-pagina';
        c.setAttribute('aria-label', `Pagina ${i + 1}`);
        return c;
      }));
    } catch (err) {
      el.replaceChildren(h('p', { class: 'slab', 'data-t': 'prev-stare' }, `Fișierul nu se poate arăta aici: ${err instanceof Error ? err.message : err}. Apasă „Deschide”.`));
    }
  })();
  return el;
}

// "/Encrypt" in the file's trailer: the PDF is encrypted (its password may
// still be only the owner's). The trailer, or the cross-reference stream
// that holds it, sits at the end, or at the start of a linearized file.
const CAPAT = 1 << 20;
function criptat(b: Uint8Array): boolean {
  const d = new TextDecoder('latin1');
  const parti = b.length <= 2 * CAPAT ? [b] : [b.subarray(0, CAPAT), b.subarray(b.length - CAPAT)];
  return parti.some((p) => d.decode(p).includes('/Encrypt'));
}

function pdfInPagina(cale: string, parola: boolean): HTMLElement {
  const el = h('div', { class: 'previzualizare-pdf' });
  const iframe = () => el.replaceChildren(h('iframe', { src: fileUrl(cale), title: 'Previzualizare PDF', 'data-t': 'prev-pdf' }));
  void (async () => {
    let bytes: Uint8Array;
    try {
      bytes = await fetchBytes(cale);
    } catch {
      return iframe();
    }
    if (!parola && !criptat(bytes)) return iframe();
    let m: typeof Motor;
    try {
      m = (await import(/* @vite-ignore */ RUTA_MOTOR)) as typeof Motor;
    } catch {
      return iframe();
    }
    const loc = pagini('Se deschide PDF-ul…');
    el.replaceChildren(loc);
    const nume = cale.split('/').pop() || cale;
    let intrebat = false;
    try {
      const r = await m.previzualizeazaPdf(bytes, (gresita) => ((intrebat = true), cereParola(nume, gresita)), LATIME_PAGINA);
      loc.replaceChildren(...r.pagini.map((c, i) => {
        c.dataset.t = 'prev-pagina';
        c.setAttribute('aria-label', `Pagina ${i + 1}`);
        return c;
      }));
      // Its text, read with the password just given, joins the search; a
      // failure here leaves it for the next opening.
      void r
        .text()
        .then((citit) => (r.parola || parola ? salveazaCititCuParola(cale, citit) : undefined))
        .catch(() => {});
    } catch {
      if (!intrebat) return iframe();
      loc.replaceChildren(
        h('p', { class: 'slab', 'data-t': 'prev-stare' }, `„${nume}” e protejat cu parolă: fără ea nu se poate arăta. `,
          h('button', { class: 'mic', 'data-t': 'cere-parola', onclick: () => el.replaceWith(pdfInPagina(cale, true)) }, 'Dă parola')),
      );
    }
  })();
  return el;
}
