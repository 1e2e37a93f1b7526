// Search over what the page holds: every word of the query, without
// diacritics and case, in a document's code, name, folder and card fields.

import { CAMPURI } from './fields';
import { fold } from './ui';
import type { DocArb } from './state';

let index: { d: DocArb; t: string }[] = [];

export function golesteIndexul(): void {
  index = [];
}

export function indexeaza(d: DocArb): void {
  index.push({ d, t: fold([d.cod, d.nume, d.folder?.nume ?? '', ...CAMPURI.map((c) => d.f[c])].join(' ')) });
}

// The documents that hold every word of `q`, in tree order.
export function cauta(q: string): DocArb[] {
  const cuvinte = fold(q.trim()).split(/\s+/).filter(Boolean);
  return index.filter((x) => cuvinte.every((w) => x.t.includes(w))).map((x) => x.d);
}
