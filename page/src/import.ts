// Import: files chosen or dropped anywhere on the page go onto the desk, one
// upload at a time, each with its progress and its result, in a report that
// stays until it is closed and scrolls inside the corner when long.

import { upload, Answer } from './api';
import { h, raport } from './ui';
import { nr } from './texte';
import { S, incarca } from './state';

export async function importa(fisiere: File[]): Promise<void> {
  if (!fisiere.length) return;
  const rap = raport(`Se pun pe masă: ${nr(fisiere.length, 'fișier', 'fișiere')}…`, 'info', 'importuri');
  const randuri = fisiere.map((f) => {
    const bara = h('progress', { max: 1, value: 0 }) as HTMLProgressElement;
    const stare = h('span', { class: 'slab' }, 'așteaptă');
    const rand = h('div', { class: 'import', 'data-t': 'import-rand' }, h('span', { class: 'nume', title: f.name }, f.name), bara, stare);
    rap.corp.appendChild(rand);
    return { f, bara, stare, ok: false };
  });
  // One at a time: the program serves one request at a time anyway.
  for (const r of randuri) {
    r.stare.textContent = 'se trimite';
    const a: Answer = await upload('/api/importa', { nume: r.f.name }, r.f, (x) => (r.bara.value = x));
    r.bara.value = 1;
    r.ok = a.ok;
    r.stare.textContent = a.ok ? (a.nume === r.f.name ? 'pe masă' : `pe masă ca „${a.nume}”`) : `nu s-a pus: ${a.motiv}`;
    r.stare.className = a.ok ? 'ok' : 'eroare';
  }
  const bune = randuri.filter((r) => r.ok).length;
  const rele = randuri.length - bune;
  rap.titlu(
    rele ? `Puse pe masă: ${bune} din ${randuri.length}; nu s-au putut pune: ${rele}` : `Puse pe masă: ${nr(bune, 'fișier', 'fișiere')}`,
    rele ? (bune ? 'partial' : 'eroare') : 'ok',
  );
  S.vedere = 'masa';
  await incarca();
}

// Files dragged over the page show a drop layer; dropped files are imported.
export function pregatesteTragere(): void {
  const strat = h('div', { class: 'strat-tragere', hidden: true }, h('div', {}, 'Lasă fișierele aici ca să le pui pe masă'));
  document.body.appendChild(strat);
  let adanc = 0;
  const areFisiere = (e: DragEvent) => !!e.dataTransfer && [...e.dataTransfer.types].includes('Files');
  window.addEventListener('dragenter', (e) => {
    if (!areFisiere(e)) return;
    adanc++;
    strat.hidden = false;
  });
  window.addEventListener('dragleave', () => {
    if (--adanc <= 0) {
      adanc = 0;
      strat.hidden = true;
    }
  });
  window.addEventListener('dragover', (e) => {
    if (areFisiere(e)) e.preventDefault();
  });
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    adanc = 0;
    strat.hidden = true;
    if (e.dataTransfer?.files.length) void importa([...e.dataTransfer.files]);
  });
}
