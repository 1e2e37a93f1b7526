// The OLVI page: the centre's views, the focus moves across views, and the
// start.

import { S, Vedere, anunta, arata, cereri, incarca, lasaCentrul, pe } from './state';
import { construieste, deseneazaCentru } from './layout';
import { construiesteArbore, focusArbore } from './tree';
import { focusRezultate } from './rezultate';
import { construiestePanou, focusPanou, recitesteFisa } from './panel';
import { fisaNesalvata } from './card';
import { vedereMasa } from './desk';
import { vedereTermene } from './deadlines';
import { vedereTava } from './tray';
import { vedereSalvare } from './backup';
import { vedereParametri, citesteParametrii, parametriNesalvati } from './parameters';
import { vedereFolder } from './folder';
import { vedereCos } from './cos';
import { importa, pregatesteTragere } from './import';
import { benzi, citesteStarea, stare } from './fiset';
import { dupaText, porneste as pornesteCitirea, reimprospateaza as listeazaTextele } from './citire';
import { bannerConflicte } from './conflicte';
import { laCadere } from './cautator';

const vederi: Record<Vedere, () => Node[]> = {
  masa: vedereMasa,
  termene: vedereTermene,
  tava: vedereTava,
  salvare: vedereSalvare,
  parametri: vedereParametri,
  folder: vedereFolder,
  cos: vedereCos,
};

function focusPe(sel: string): boolean {
  const e = document.querySelector<HTMLElement>(sel);
  if (!e || (e as HTMLButtonElement).disabled) return false;
  e.focus();
  return true;
}

// The centre is drawn from the view chosen; new text changes what a search
// finds; every load lists the texts again.
pe('centru', () => deseneazaCentru(vederi[S.vedere]()));
pe('incarcat', () => void listeazaTextele());
dupaText.cheama = () => {
  if (S.cautare.trim()) anunta('arbore');
};
// The search worker stopped after it had started: the engine on the page
// is given the cabinet and its texts again.
laCadere.cheama = () => void incarca().then(() => pornesteCitirea());
cereri.focusUrmatorul = (cale) => {
  if (!cale || !focusPe(`.centru [data-cale="${CSS.escape(cale)}"]`)) focusPanou();
};
cereri.focusDupaFisa = (cale) => {
  if (!cale.startsWith('masa/')) return void focusPe('[data-t=salveaza-fisa]');
  // Next on the desk: filing, once a target folder is chosen.
  if (!focusPe('[data-t=pune-in-fiset]')) focusArbore();
};

// The conflict copies' banner among the cabinet's banners; after a take-in
// the cards and the state are read again.
pe('stare', () => {
  const b =
    stare &&
    bannerConflicte(stare.conflicte, async () => {
      await incarca();
      recitesteFisa();
      await citesteStarea();
    });
  if (b) benzi.append(b);
});

async function porneste(): Promise<void> {
  document.title = 'OLVI';
  construieste({
    stanga: construiesteArbore(),
    panou: construiestePanou(),
    importa: (f) => void importa(f),
    schimba: async (v) => {
      if (!(await lasaCentrul())) return false;
      await arata(v);
      return true;
    },
    inRezultate: focusRezultate,
    dupaReimprospatare: recitesteFisa,
    nesalvat: () => fisaNesalvata() || parametriNesalvati(),
  });
  pregatesteTragere();
  // The top of the tree is asked first: the program answers one request at
  // a time, and the state's answer grows with the cabinet. The read-only
  // look follows the state as soon as it comes; a write meanwhile is
  // refused by the program all the same.
  const incarcat = incarca();
  await null; // the load's first request goes out first
  await Promise.all([citesteStarea(), citesteParametrii(), incarcat]);
  await pornesteCitirea();
}

void porneste();
