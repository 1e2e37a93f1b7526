// Small DOM helpers: element builder, messages, and a modal dialog that
// returns the button chosen (native confirm() cannot show choices).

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

let zona: HTMLElement | null = null;

// Messages stay a while; refusals stay longer since they carry the reason.
export function mesaj(text: string, fel: 'ok' | 'eroare' | 'info' = 'info'): void {
  if (!zona) {
    zona = h('div', { class: 'mesaje', role: 'status', 'aria-live': 'polite' });
    document.body.appendChild(zona);
  }
  const m = h('div', { class: `mesaj ${fel}`, 'data-t': `mesaj-${fel}` }, text);
  m.addEventListener('click', () => m.remove());
  zona.appendChild(m);
  while (zona.children.length > 4) zona.firstElementChild!.remove();
  setTimeout(() => m.remove(), fel === 'eroare' ? 12000 : 6000);
}

export interface Buton {
  text: string;
  valoare: string;
  fel?: 'principal' | 'pericol' | '';
}

export function dialog(titlu: string, corp: Node | string, butoane: Buton[]): Promise<string | null> {
  return new Promise((gata) => {
    const fundal = h('div', { class: 'fundal' });
    const inchide = (v: string | null) => {
      fundal.remove();
      document.removeEventListener('keydown', esc);
      gata(v);
    };
    const esc = (e: KeyboardEvent) => {
      if (e.key === 'Escape') inchide(null);
    };
    document.addEventListener('keydown', esc);
    const box = h(
      'div',
      { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': titlu },
      h('h2', {}, titlu),
      h('div', { class: 'corp' }, corp),
      h(
        'div',
        { class: 'butoane' },
        butoane.map((b) => h('button', { class: b.fel || '', onclick: () => inchide(b.valoare) }, b.text)),
        h('button', { onclick: () => inchide(null) }, 'Renunță'),
      ),
    );
    fundal.appendChild(box);
    document.body.appendChild(fundal);
    (box.querySelector('input, textarea, button') as HTMLElement | null)?.focus();
  });
}

export function fold(s: string): string {
  return s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

export function marime(mb: number): string {
  if (mb >= 1024) return `${(mb / 1024).toLocaleString('ro-RO', { maximumFractionDigits: 1 })} GB`;
  return `${mb.toLocaleString('ro-RO')} MB`;
}
