// A list that builds DOM rows only for what is in view, so a tree or a
// search over 10,000 documents scrolls without building 10,000 elements.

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
    cls = '',
  ) {
    this.el = document.createElement('div');
    this.el.className = `vlist ${cls}`;
    this.inner = document.createElement('div');
    this.inner.className = 'vlist-inner';
    this.el.appendChild(this.inner);
    this.el.addEventListener('scroll', () => this.schedule());
    new ResizeObserver(() => this.schedule()).observe(this.el);
  }

  setItems(items: T[]): void {
    this.items = items;
    this.from = this.to = -1;
    this.inner.style.height = `${items.length * this.rowHeight}px`;
    this.draw();
  }

  // Rebuilds the rows in view, after a change of what they show.
  refresh(): void {
    this.from = this.to = -1;
    this.draw();
  }

  get length(): number {
    return this.items.length;
  }

  scrollTo(index: number): void {
    const top = index * this.rowHeight;
    if (top < this.el.scrollTop || top + this.rowHeight > this.el.scrollTop + this.el.clientHeight) {
      this.el.scrollTop = Math.max(0, top - this.el.clientHeight / 3);
    }
    this.draw();
  }

  private schedule(): void {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  private draw(): void {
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
      r.style.position = 'absolute';
      r.style.top = `${i * this.rowHeight}px`;
      r.style.height = `${this.rowHeight}px`;
      r.style.left = '0';
      r.style.right = '0';
      frag.appendChild(r);
    }
    this.inner.replaceChildren(frag);
  }
}

// A list of up to ten rows' height inside a view, or a line saying it is empty.
export function lista<T>(items: T[], row: (x: T) => HTMLElement, gol: string, t: string): HTMLElement {
  if (!items.length) {
    const p = document.createElement('p');
    p.className = 'slab';
    p.textContent = gol;
    return p;
  }
  const v = new VList<T>(32, row, 'lista');
  v.el.dataset.t = t;
  v.el.style.height = `${Math.min(items.length, 10) * 32 + 2}px`;
  queueMicrotask(() => v.setItems(items));
  v.setItems(items);
  return v.el;
}
