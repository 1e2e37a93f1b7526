// A list that builds DOM rows only for what is in view, so a tree or a
// search over 20,000 documents scrolls without building 20,000 elements.
// Arrow keys, Home, End and the page keys move the focus from row to row;
// the focused row keeps the focus when the rows are built again.

export interface Optiuni<T> {
  cls?: string;
  // Identity of an item, so that the focus follows it across new items.
  cheie?: (item: T) => string;
  // A key the list's owner handles on a focused row; true when handled.
  taste?: (item: T, index: number, e: KeyboardEvent) => boolean;
}

// Every list on screen, so that a change of the chosen document can redraw
// the rows of all of them.
const toate = new Set<VList<unknown>>();

export function reimprospateazaListele(): void {
  for (const v of toate) {
    if (v.el.isConnected) v.refresh();
    else toate.delete(v);
  }
}

export class VList<T> {
  readonly el: HTMLDivElement;
  private inner: HTMLDivElement;
  private items: T[] = [];
  private from = -1;
  private to = -1;
  private pending = false;

  constructor(
    private rowHeight: number,
    private row: (item: T, index: number) => HTMLElement,
    private opt: Optiuni<T> = {},
  ) {
    this.el = document.createElement('div');
    this.el.className = `vlist ${opt.cls ?? ''}`;
    this.inner = document.createElement('div');
    this.inner.className = 'vlist-inner';
    this.el.appendChild(this.inner);
    this.el.addEventListener('scroll', () => this.schedule());
    this.el.addEventListener('keydown', (e) => this.tasta(e));
    new ResizeObserver(() => this.schedule()).observe(this.el);
    toate.add(this as VList<unknown>);
  }

  setItems(items: T[]): void {
    const fc = this.cheieFocus();
    this.items = items;
    this.from = this.to = -1;
    this.inner.style.height = `${items.length * this.rowHeight}px`;
    this.draw(fc);
  }

  // Rebuilds the rows in view, after a change of what they show.
  refresh(): void {
    const fc = this.cheieFocus();
    this.from = this.to = -1;
    this.draw(fc);
  }

  get length(): number {
    return this.items.length;
  }

  item(i: number): T | undefined {
    return this.items[i];
  }

  indexOf(pred: (x: T) => boolean): number {
    return this.items.findIndex(pred);
  }

  scrollTo(index: number): void {
    const top = index * this.rowHeight;
    if (top < this.el.scrollTop || top + this.rowHeight > this.el.scrollTop + this.el.clientHeight) {
      this.el.scrollTop = Math.max(0, top - this.el.clientHeight / 3);
    }
    this.draw(null);
  }

  // Moves the focus to row `index` (scrolled into view); false when the row
  // cannot take it.
  focus(index: number): boolean {
    if (index < 0 || index >= this.items.length) return false;
    this.scrollTo(index);
    const r = this.inner.querySelector<HTMLElement>(`[data-i="${index}"]`);
    if (!r || r.tabIndex < 0) return false;
    r.focus({ preventScroll: true });
    return true;
  }

  private cheieFocus(): { i: number; k: string | null } | null {
    const a = document.activeElement as HTMLElement | null;
    if (!a || !this.inner.contains(a)) return null;
    const r = a.closest<HTMLElement>('[data-i]');
    if (!r || r !== a) return null;
    const i = Number(r.dataset.i);
    const x = this.items[i];
    return { i, k: x !== undefined && this.opt.cheie ? this.opt.cheie(x) : null };
  }

  private tasta(e: KeyboardEvent): void {
    const t = e.target as HTMLElement;
    if (!t.dataset || t.dataset.i === undefined || t.parentElement !== this.inner) return;
    const i = Number(t.dataset.i);
    if (this.opt.taste && this.opt.taste(this.items[i], i, e)) {
      e.preventDefault();
      return;
    }
    const pagina = Math.max(1, Math.floor(this.el.clientHeight / this.rowHeight) - 1);
    const tinte: Record<string, number> = {
      ArrowDown: i + 1,
      ArrowUp: i - 1,
      Home: 0,
      End: this.items.length - 1,
      PageDown: Math.min(this.items.length - 1, i + pagina),
      PageUp: Math.max(0, i - pagina),
    };
    const j = tinte[e.key];
    if (j === undefined) return;
    e.preventDefault();
    this.focus(j);
  }

  private schedule(): void {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw(this.cheieFocus());
    });
  }

  private draw(fc: { i: number; k: string | null } | null): void {
    const h = this.el.clientHeight || 600;
    const first = Math.max(0, Math.floor(this.el.scrollTop / this.rowHeight) - 10);
    const last = Math.min(this.items.length, Math.ceil((this.el.scrollTop + h) / this.rowHeight) + 10);
    if (first === this.from && last === this.to) return;
    this.from = first;
    this.to = last;
    const frag = document.createDocumentFragment();
    for (let i = first; i < last; i++) {
      const r = this.row(this.items[i], i);
      if (r.classList.contains('rand') && !r.classList.contains('gol')) r.tabIndex = 0;
      r.dataset.i = String(i);
      r.style.position = 'absolute';
      r.style.top = `${i * this.rowHeight}px`;
      r.style.height = `${this.rowHeight}px`;
      r.style.left = '0';
      r.style.right = '0';
      frag.appendChild(r);
    }
    this.inner.replaceChildren(frag);
    if (!fc) return;
    let i = fc.i;
    if (fc.k !== null && this.opt.cheie) {
      const k = this.items.findIndex((x) => this.opt.cheie!(x) === fc.k);
      if (k >= 0) i = k;
    }
    this.inner.querySelector<HTMLElement>(`[data-i="${i}"]`)?.focus({ preventScroll: true });
  }
}

// A list of up to ten rows' height inside a view, or a line saying it is empty.
export function lista<T>(items: T[], row: (x: T) => HTMLElement, gol: string, t: string, cheie?: (x: T) => string): HTMLElement {
  if (!items.length) {
    const p = document.createElement('p');
    p.className = 'slab';
    p.textContent = gol;
    return p;
  }
  const v = new VList<T>(32, row, { cls: 'lista', cheie });
  v.el.dataset.t = t;
  v.el.style.height = `${Math.min(items.length, 10) * 32 + 2}px`;
  queueMicrotask(() => v.setItems(items));
  v.setItems(items);
  return v.el;
}
