// Import: files chosen or dropped anywhere on the page go onto the desk, one
// upload at a time, each with its progress and its result.

import { upload, Answer } from './api';
import { h, mesaj } from './ui';
import { S, incarca } from './state';

const importuri = h('div', { class: 'importuri', hidden: true, 'data-t': 'importuri' });

export async function importa(fisiere: File[]): Promise<void> {
  if (!fisiere.length) return;
  if (!importuri.isConnected) document.body.appendChild(importuri);
  if (!importuri.firstChild) {
    importuri.appendChild(
      h('div', { class: 'importuri-antet' }, h('strong', {}, 'Aduse pe masă'), h('button', { class: 'mic', 'aria-label': 'Închide', onclick: () => { importuri.replaceChildren(); importuri.hidden = true; } }, '✕')),
    );
  }
  importuri.hidden = false;
  const randuri = fisiere.map((f) => {
    const bara = h('progress', { max: 1, value: 0 }) as HTMLProgressElement;
    const stare = h('span', { class: 'slab' }, 'așteaptă');
    const rand = h('div', { class: 'import', 'data-t': 'import-rand' }, h('span', { class: 'nume' }, f.name), bara, stare);
    importuri.appendChild(rand);
    return { f, bara, stare };
  });
  // One at a time: the program serves one request at a time anyway.
  for (const r of randuri) {
    r.stare.textContent = 'se trimite';
    const a: Answer = await upload('/api/importa', { nume: r.f.name }, r.f, (x) => (r.bara.value = x));
    r.bara.value = 1;
    r.stare.textContent = a.ok ? (a.nume === r.f.name ? 'pe masă' : `pe masă ca „${a.nume}”`) : String(a.motiv);
    r.stare.className = a.ok ? 'ok' : 'eroare';
  }
  mesaj(`Fișiere aduse pe masă: ${randuri.filter((r) => r.stare.className === 'ok').length} din ${randuri.length}.`, 'ok');
  setTimeout(() => {
    importuri.replaceChildren();
    importuri.hidden = true;
  }, 8000);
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
