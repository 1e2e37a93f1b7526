// What the user does to documents: filing a desk document, bringing copies
// out, moving and undoing a move, deleting, the phone copy, export, opening.

import { cere, get } from './api';
import { h, mesaj, dialog } from './ui';
import { S, Act, DocArb, Nod, cautaAdus, deschideAct, eroare, gasesteAct, grupe, incarca, numeAfisat } from './state';

export async function simplu(ruta: string, p: Record<string, string>, ok: string): Promise<void> {
  try {
    await get(ruta, p);
    mesaj(ok, 'ok');
  } catch (e) {
    eroare(e);
  }
}

export async function puneInFiset(cale: string, tinta?: Nod): Promise<void> {
  const f = tinta || S.folder;
  if (!f) return mesaj('Alege întâi un folder în fișet.', 'eroare');
  try {
    const r = await get<{ cod: string; suprascris: boolean; mutat: boolean }>('/api/salveaza', { cale, sub: f.cod });
    S.ultimulCod = r.cod;
    const cum = r.suprascris ? ' (originalul a rămas la locul lui)' : r.mutat ? ' (originalul s-a mutat aici)' : '';
    mesaj(`Pus în fișet cu codul ${r.cod}${cum}.`, 'ok');
    S.deschise.add(f.cod);
    for (let p = f.parinte; p; p = p.parinte) S.deschise.add(p.cod);
    S.act = null;
    await incarca();
    const nou = [...S.acte.values()].find((d) => d.cod === r.cod);
    if (nou) deschideAct(nou.cale);
  } catch (e) {
    eroare(e, 'Nu s-a pus în fișet');
  }
}

export async function adu(cai: string[]): Promise<void> {
  let aduse = 0, deja = 0, gresite = 0;
  for (const g of grupe(cai)) {
    try {
      const r = await get<{ aduse: number; deja: number; gresite: number }>('/api/adu', { cai: g });
      aduse += r.aduse;
      deja += r.deja;
      gresite += r.gresite;
    } catch (e) {
      return eroare(e);
    }
  }
  const parti = [`Scoase pe masă: ${aduse}`];
  if (deja) parti.push(`erau deja pe masă: ${deja}`);
  if (gresite) parti.push(`nu s-au putut scoate: ${gresite}`);
  mesaj(parti.join('; ') + '.', gresite ? 'eroare' : 'ok');
  S.bifate.clear();
  await incarca();
}

export async function muta(cai: string[]): Promise<void> {
  const f = S.folder;
  if (!f) return mesaj('Alege întâi folderul în care muți (clic pe numele lui în fișet).', 'eroare');
  const mutate: { din: string; la: string }[] = [];
  let rele = 0;
  for (const g of grupe(cai)) {
    try {
      const r = await get<{ mutate: { din: string; la: string }[]; rele: number }>('/api/muta', { cai: g, sub: f.cod });
      mutate.push(...r.mutate);
      rele += r.rele;
    } catch (e) {
      eroare(e, 'Nu s-a mutat');
      break;
    }
  }
  if (mutate.length) S.ultimaMutare = mutate;
  const parti = [`Mutate în ${f.cod} ${f.nume}: ${mutate.length}`];
  if (rele) parti.push(`nu s-au putut muta: ${rele} (scoase pe masă, deschise sau folder plin)`);
  mesaj(parti.join('; ') + '.', rele ? 'eroare' : 'ok');
  if (S.act) {
    const m = mutate.find((x) => x.din === S.act);
    if (m) S.act = m.la;
  }
  S.bifate.clear();
  S.deschise.add(f.cod);
  await incarca();
}

export async function anuleazaMutarea(): Promise<void> {
  const m = S.ultimaMutare;
  if (!m?.length) return;
  let inapoi = 0, rele = 0;
  for (const g of grupe(m.map((x) => `${x.la}\t${x.din}`))) {
    try {
      const r = await get<{ mutate: { din: string; la: string }[]; rele: number }>('/api/muta', { cai: g, inapoi: '1' });
      inapoi += r.mutate.length;
      rele += r.rele;
      if (S.act) {
        const x = r.mutate.find((y) => y.din === S.act);
        if (x) S.act = x.la;
      }
    } catch (e) {
      return eroare(e);
    }
  }
  S.ultimaMutare = null;
  mesaj(`Puse înapoi: ${inapoi}${rele ? `; nu s-au putut pune înapoi: ${rele}` : ''}.`, rele ? 'eroare' : 'ok');
  await incarca();
}

export async function sterge(cale: string): Promise<void> {
  const adus = cautaAdus(cale);
  const nume = numeAfisat(gasesteAct(cale) || { nume: cale });
  let optiuni: { v: string; text: string }[];
  let intro: string;
  if (adus && !adus.lipsa) {
    intro = `„${nume}” e o copie scoasă din fișet. Copia de pe masă se șterge. Ce faci cu originalul din fișet (${adus.orig})?`;
    optiuni = [
      { v: '2', text: 'Păstrez originalul în fișet, cu fișa lui (se șterge doar copia).' },
      { v: '1', text: 'Mut originalul la coș (STERS); fișa merge cu el.' },
      { v: '0', text: 'Șterg definitiv și originalul, împreună cu fișa lui.' },
    ];
  } else if (adus) {
    intro = `„${nume}” e o copie al cărei original nu mai există în fișet.`;
    optiuni = [
      { v: '2', text: 'Șterg doar copia (fișa ei rămâne).' },
      { v: '0', text: 'Șterg copia împreună cu fișa ei.' },
    ];
  } else {
    intro = `Ștergi „${nume}”?`;
    optiuni = [
      { v: '1', text: 'Îl mut la coș (STERS), de unde se poate recupera.' },
      { v: '0', text: 'Îl șterg definitiv, împreună cu fișa lui.' },
    ];
  }
  const corp = h(
    'div',
    {},
    h('p', {}, intro),
    optiuni.map((o, i) =>
      h('label', { class: 'optiune' }, h('input', { type: 'radio', name: 'pastrez', value: o.v, checked: i === 0 }), ' ', o.text),
    ),
  );
  const r = await dialog('Ștergere', corp, [{ text: 'Șterge', valoare: 'da', fel: 'pericol' }]);
  if (r !== 'da') return;
  const pastrez = (corp.querySelector('input[name=pastrez]:checked') as HTMLInputElement).value;
  try {
    await get('/api/sterge', { cale, pastrez });
    mesaj(pastrez === '1' ? 'Mutat la coș.' : 'Șters.', 'ok');
    if (S.act === cale) S.act = null;
    S.tava = S.tava.filter((c) => c !== cale);
    await incarca();
  } catch (e) {
    eroare(e, 'Nu s-a șters');
  }
}

export async function telefon(cale: string): Promise<void> {
  try {
    const r = await get<{ folder: string; nume: string; exista: boolean }>('/api/telefon', { cale });
    mesaj(`Copiat pentru telefon: ${r.folder} → ${r.nume}${r.exista ? ' (a înlocuit copia mai veche)' : ''}.`, 'ok');
  } catch (e) {
    eroare(e, 'Copia pentru telefon nu s-a făcut');
  }
}

export async function exporta(cale: string, a: Act | DocArb | undefined): Promise<void> {
  const ext = cale.includes('.') ? cale.slice(cale.lastIndexOf('.')) : '';
  const nume = a?.den ? `${a.den}${ext}` : '';
  mesaj('Alege folderul în fereastra care s-a deschis…', 'info');
  const r = await cere('/api/exporta', { cale, nume });
  if (r.ok) mesaj(`Copia e în: ${r.unde}`, 'ok');
  else if (r.anulat) mesaj('Export anulat.', 'info');
  else mesaj(`Exportul nu s-a făcut: ${r.motiv}`, 'eroare');
}
