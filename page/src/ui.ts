// Small DOM helpers: element builder, short messages, reports that stay
// until read, and a modal dialog that returns the button chosen (native
// confirm() cannot show choices), keeps the focus inside and gives it back.

type Child = Node | string | null | undefined | false;
type Attrs = Record<string, string | number | boolean | EventListener | undefined | null>;

export function h<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  attrs: Attrs = {},
  ...children: (Child | Child[])[]
): HTMLElementTagNameMap[K] {
  const el = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (v === undefined || v === null || v === false) continue;
    if (k.startsWith('on') && typeof v === 'function') el.addEventListener(k.slice(2), v as EventListener);
    else if (k === 'class') el.className = String(v);
    else if (k === 'value' && 'value' in el) (el as HTMLInputElement).value = String(v);
    else if (k === 'checked' && 'checked' in el) (el as HTMLInputElement).checked = !!v;
    else el.setAttribute(k, v === true ? '' : String(v));
  }
  for (const c of children.flat()) {
    if (c === null || c === undefined || c === false) continue;
    el.append(c);
  }
  return el;
}

// ---- the corner: reports above, short messages below

let colt: HTMLElement | null = null;
let zona: HTMLElement;
let rapoarte: HTMLElement;

function coltul(): void {
  if (colt) return;
  rapoarte = h('div', { class: 'rapoarte', 'data-t': 'rapoarte' });
  zona = h('div', { class: 'mesaje', role: 'status', 'aria-live': 'polite' });
  colt = h('div', { class: 'colt' }, rapoarte, zona);
  document.body.appendChild(colt);
}

// Messages stay a while; refusals stay longer since they carry the reason.
export function mesaj(text: string, fel: 'ok' | 'eroare' | 'info' = 'info'): void {
  coltul();
  const m = h('div', { class: `mesaj ${fel}`, 'data-t': `mesaj-${fel}` }, text);
  m.addEventListener('click', () => m.remove());
  zona.appendChild(m);
  while (zona.children.length > 4) zona.firstElementChild!.remove();
  setTimeout(() => m.remove(), fel === 'eroare' ? 12000 : 6000);
}

export type FelRaport = 'ok' | 'partial' | 'eroare' | 'info';

export interface Raport {
  el: HTMLElement;
  corp: HTMLElement;
  titlu(text: string, fel: FelRaport): void;
  inchide(): void;
}

// A report of work on several items: it stays until its reader closes it,
// and scrolls inside the corner when it is long.
export function raport(titlu: string, fel: FelRaport, t = 'raport'): Raport {
  coltul();
  const cap = h('strong', {}, titlu);
  const corp = h('div', { class: 'raport-corp' });
  const el = h('div', { class: `raport ${fel}`, 'data-t': t, role: 'region', 'aria-label': titlu });
  const r: Raport = {
    el,
    corp,
    titlu(text: string, f: FelRaport) {
      cap.textContent = text;
      el.className = `raport ${f}`;
      el.setAttribute('aria-label', text);
    },
    inchide() {
      el.remove();
    },
  };
  el.append(h('div', { class: 'raport-antet' }, cap, h('button', { class: 'mic', 'aria-label': 'Închide', onclick: () => r.inchide() }, '✕')), corp);
  rapoarte.appendChild(el);
  return r;
}

// One line of a report: what it is about and what happened to it.
export function randRaport(nume: string, ce: string, fel: 'ok' | 'eroare' | 'info'): HTMLElement {
  return h('div', { class: `raport-rand ${fel}`, 'data-t': 'raport-rand' }, h('span', { class: 'nume' }, nume), h('span', { class: 'ce' }, ce));
}

// ---- dialogs

export interface Buton {
  text: string;
  valoare: string;
  fel?: 'principal' | 'pericol' | '';
}

const FOCALIZABILE = 'button:not([disabled]), input:not([disabled]), select, textarea, [tabindex]:not([tabindex="-1"])';

// Keeps Tab and Shift+Tab inside `box`.
export function tineFocusul(box: HTMLElement, e: KeyboardEvent): void {
  if (e.key !== 'Tab') return;
  const f = [...box.querySelectorAll<HTMLElement>(FOCALIZABILE)].filter((x) => x.offsetParent !== null);
  if (!f.length) return;
  const i = f.indexOf(document.activeElement as HTMLElement);
  if (e.shiftKey && i <= 0) {
    e.preventDefault();
    f[f.length - 1].focus();
  } else if (!e.shiftKey && (i === f.length - 1 || i < 0)) {
    e.preventDefault();
    f[0].focus();
  }
}

let dialoguri = 0;

export function dialogDeschis(): boolean {
  return dialoguri > 0;
}

// `renunta` names the closing button ("Renunță"); null leaves it out when
// the buttons already say every way out.
export function dialog(titlu: string, corp: Node | string, butoane: Buton[], renunta: string | null = 'Renunță'): Promise<string | null> {
  return new Promise((gata) => {
    const inainte = document.activeElement as HTMLElement | null;
    const fundal = h('div', { class: 'fundal' });
    dialoguri++;
    const inchide = (v: string | null) => {
      fundal.remove();
      dialoguri--;
      document.removeEventListener('keydown', taste, true);
      if (inainte && inainte.isConnected) inainte.focus();
      gata(v);
    };
    const taste = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        e.preventDefault();
        inchide(null);
      } else tineFocusul(box, e);
    };
    document.addEventListener('keydown', taste, true);
    const box = h(
      'div',
      { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': titlu },
      h('h2', {}, titlu),
      h('div', { class: 'corp' }, corp),
      h(
        'div',
        { class: 'butoane' },
        butoane.map((b) => h('button', { class: b.fel || '', 'data-valoare': b.valoare, onclick: () => inchide(b.valoare) }, b.text)),
        renunta ? h('button', { onclick: () => inchide(null) }, renunta) : null,
      ),
    );
    fundal.appendChild(box);
    document.body.appendChild(fundal);
    (box.querySelector('input, textarea, .butoane button') as HTMLElement | null)?.focus();
  });
}

export function fold(s: string): string {
  return s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

export function marime(mb: number): string {
  if (mb >= 1024) return `${(mb / 1024).toLocaleString('ro-RO', { maximumFractionDigits: 1 })} GB`;
  return `${mb.toLocaleString('ro-RO')} MB`;
}

// A file size in bytes, as the trash shows it.
export function marimeOcteti(o: number): string {
  if (o < 1024) return `${o} B`;
  if (o < 1024 * 1024) return `${Math.max(1, Math.round(o / 1024)).toLocaleString('ro-RO')} KB`;
  return `${(o / 1024 / 1024).toLocaleString('ro-RO', { maximumFractionDigits: 1 })} MB`;
}

// The mark of a document only in the cloud (OneDrive files on demand):
// its text is not read and a backup downloads it.
export function semnNor(a: { nor?: boolean }): HTMLElement | null {
  return a.nor
    ? h('span', { class: 'eticheta info', 'data-t': 'nor', title: 'fișierul e doar în cloud: se descarcă abia când îl deschizi' }, 'doar în cloud')
    : null;
}

// ---- one Tab stop for a group

// A toolbar of buttons (`el`'s own buttons, in order) or a grid of them
// (`randuri` gives the rows): one of them takes Tab, the last one focused;
// the arrows, Home and End move among them. Buttons added later (a view
// drawn again) join by themselves.
export function oOprire(el: HTMLElement, randuri?: () => HTMLElement[]): void {
  const toate = (): HTMLElement[] => [...el.querySelectorAll<HTMLElement>('button')].filter((b) => !(b as HTMLButtonElement).disabled);
  let curent: HTMLElement | null = null;
  const aranjeaza = () => {
    const bs = toate();
    const c = curent && bs.includes(curent) ? curent : bs.find((b) => b.getAttribute('aria-current')) || bs[0];
    for (const b of el.querySelectorAll<HTMLElement>('button')) b.tabIndex = b === c ? 0 : -1;
  };
  el.addEventListener('focusin', (e) => {
    const b = (e.target as HTMLElement).closest('button');
    if (b && el.contains(b)) {
      curent = b;
      aranjeaza();
    }
  });
  el.addEventListener('keydown', (e) => {
    const t = e.target as HTMLElement;
    if (t.tagName !== 'BUTTON' || e.altKey || e.ctrlKey || e.metaKey) return;
    const bs = toate();
    const i = bs.indexOf(t);
    if (i < 0) return;
    let j = -1;
    if (randuri) {
      const rs = randuri().map((r) => bs.filter((b) => r.contains(b))).filter((r) => r.length);
      const ri = rs.findIndex((r) => r.includes(t));
      const ci = ri >= 0 ? rs[ri].indexOf(t) : -1;
      const la = (r: number, c: number) => (rs[r] ? rs[r][Math.min(c, rs[r].length - 1)] : undefined);
      const tinta: Record<string, HTMLElement | undefined> = {
        ArrowDown: la(ri + 1, ci),
        ArrowUp: la(ri - 1, ci),
        ArrowRight: rs[ri]?.[ci + 1],
        ArrowLeft: rs[ri]?.[ci - 1],
        Home: la(0, ci),
        End: la(rs.length - 1, ci),
      };
      if (!(e.key in tinta)) return;
      j = tinta[e.key] ? bs.indexOf(tinta[e.key]!) : -1;
    } else {
      const tinte: Record<string, number> = { ArrowRight: i + 1, ArrowLeft: i - 1, ArrowDown: i + 1, ArrowUp: i - 1, Home: 0, End: bs.length - 1 };
      if (!(e.key in tinte)) return;
      j = tinte[e.key];
    }
    e.preventDefault();
    if (j >= 0 && j < bs.length) bs[j].focus();
  });
  new MutationObserver(aranjeaza).observe(el, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled', 'aria-current'] });
  aranjeaza();
}
