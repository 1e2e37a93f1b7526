// Words: Romanian plurals, days as people say them, sizes, and the
// program's reasons (written without diacritics) in their written form.

// "1 act", "2 acte", "20 de acte": Romanian puts "de" before the plural
// from 20 on, and after every full hundred, unless the last two digits are
// 01 to 19.
// One formatter for every count: toLocaleString makes a new one per call,
// which costs the page tens of milliseconds over a long list.
export const NUMAR = new Intl.NumberFormat('ro-RO');

export function nr(n: number, unu: string, multe: string): string {
  if (n === 1) return `1 ${unu}`;
  const r = Math.abs(n) % 100;
  const de = n !== 0 && (r === 0 || r >= 20);
  return `${NUMAR.format(n)} ${de ? 'de ' : ''}${multe}`;
}

// "azi", "mâine", "în 26 de zile", "ieri", "acum 3 zile".
export function candText(zile: number): string {
  if (zile === 0) return 'azi';
  if (zile === 1) return 'mâine';
  if (zile === -1) return 'ieri';
  if (zile > 0) return `în ${nr(zile, 'zi', 'zile')}`;
  return `acum ${nr(-zile, 'zi', 'zile')}`;
}

// Megabytes as the backup reports them (one decimal): never "0,0 MB".
export function mbText(mb: number): string {
  if (!Number.isFinite(mb) || mb <= 0) return '0 MB';
  if (mb < 0.1) return 'sub 0,1 MB';
  if (mb >= 1024) return `${(mb / 1024).toLocaleString('ro-RO', { maximumFractionDigits: 1 })} GB`;
  return `${mb.toLocaleString('ro-RO', { maximumFractionDigits: 1 })} MB`;
}

// The program's reasons in their written form, by the identifier each
// refusal carries in `eroare` (the program's table: `olvi --motive`; a test
// holds the two to each other). A reason that names something (the
// computer that holds the cabinet) keeps what the program put there.
export const MOTIVE: Record<string, string | ((motiv: string) => string)> = {
  cerere_necunoscuta: 'cerere necunoscută',
  cerere_gresita: 'cerere greșită (PDF prea mare?)',
  cale_nepermisa: 'cale nepermisă',
  fara_cheie: 'cheia de pornire lipsește sau nu e bună: deschide OLVI din iconița lui',
  fisier_incomplet: 'fișierul nu a ajuns întreg la OLVI',
  doar_citire: (m) => {
    const pe = /^fisetul e deschis (.*): aici doar il poti citi$/.exec(m)?.[1] ?? 'în alt program';
    return `fișetul e deschis ${pe === 'in alt program' ? 'în alt program' : pe}: aici doar îl poți citi`;
  },
  retea: 'fișetul nu mai e accesibil',
  nor: 'actul e doar în cloud și nu s-a putut descărca',
  nor_unele: 'unele acte sunt doar în cloud și nu s-au putut descărca',
  ocupat: 'actul e deschis în alt program; închide-l și încearcă din nou',
  fise_necitite: 'fișele nu se pot citi (tehnic\\date.txt)',
  fise_nescrise: 'fișele nu se pot scrie (tehnic\\date.txt)',
  aduse_necitite: 'lista copiilor scoase nu se poate citi (tehnic\\aduse.txt)',
  aduse_nescrise: 'lista copiilor scoase nu se poate scrie (tehnic\\aduse.txt)',
  jurnal_nescris: 'jurnalul nu se poate scrie (tehnic\\jurnal.txt)',
  act_lipsa: 'actul nu mai există',
  act_schimbat: 'actul s-a schimbat între timp',
  act_disparut: 'actul nu mai e acolo: reîmprospătează',
  act_nu_pe_masa: 'actul nu mai e pe masă',
  salvare_doar_masa: 'se salvează doar actele de pe masă',
  fara_folder: 'alege un folder din fișet',
  folder_ales_lipsa: 'folderul ales nu mai există: reîmprospătează',
  destinatie_lipsa: 'folderul ales nu mai există: reîmprospătează',
  mutare_esuata: 'actul nu s-a putut muta (e deschis în alt program?)',
  stergere_esuata: 'actul nu s-a putut șterge (e deschis în alt program?)',
  act_fiset_deschis: 'actul din fișet e deschis în alt program: închide-l',
  original_deschis: 'originalul e deschis în alt program',
  original_schimbat: 'originalul din fișet nu mai e actul din care s-a făcut copia',
  copia_ramasa: 'originalul s-a șters, dar copia nu (e deschisă în alt program?): a rămas pe masă, singură',
  folder_plin: 'folderul are deja 99 de poziții',
  cale_prea_lunga: 'calea actului în fișet ar fi prea lungă: scurtează denumirea sau alege alt folder',
  nu_e_adus: 'actul nu e o copie scoasă din fișet',
  folderele_nu_se_sterg: 'folderele nu se șterg de aici',
  fise_gemene: 'un act identic are altă fișă, iar cele două nu încap într-una singură: scurtează una dintre ele',
  nu_e_in_cos: 'actul nu mai e în coș',
  nu_se_pune_pe_masa: 'nu s-a putut pune pe masă (e deschis în alt program?)',
  cos_ramase: 'unele acte nu s-au putut șterge (deschise în alt program?)',
  loc_necunoscut: 'nu se știe de unde a venit actul: pune-l înapoi pe masă',
  loc_lipsa: 'folderul de unde a venit actul nu mai există: pune-l înapoi pe masă',
  copie_lipsa: 'copia nu mai există',
  copie_necitita: 'copia nu se poate citi',
  fel_necunoscut: 'fel de citire necunoscut',
  text_incomplet: 'textul nu a ajuns întreg la OLVI',
  text_nescris: 'textul nu se poate scrie în tehnic',
  folder_lipsa: 'folderul nu mai există: reîmprospătează',
  structura_veche: 'folderul ales nu mai există: reîmprospătează',
  nume_folder_nepermis: 'nume de folder nepermis (fără \\ / : * ? " < > |, fără punct la sfârșit)',
  nume_nepermis: 'nume nepermis: fără \\ / : * ? " < > | și fără punct sau spațiu la sfârșit',
  folder_exista: 'există deja un folder cu numele acesta acolo',
  parinte_plin: 'folderul de deasupra are deja 99 de poziții: fără un an în nume, folderul ar ieși din fișet',
  redenumire_esuata: 'nu s-a putut redenumi (e deschis în Explorer sau un act din el e deschis?)',
  folder_nesters: 'folderul nu s-a putut șterge (e deschis în alt program?)',
  unire_doar_masa: 'se unesc doar actele de pe masă',
  tava_act_lipsa: 'un act din tavă nu mai e pe masă: reîmprospătează',
  tava_goala: 'tava e goală',
  pdf_incomplet: 'PDF-ul nu a ajuns întreg la OLVI',
  pdf_nume_epuizat: 'prea multe PDF-uri cu numele acesta pe masă',
  pdf_masa_nescris: 'PDF-ul nu se poate scrie pe masă',
  pdf_nescris: 'PDF-ul nu s-a putut scrie (disc plin?)',
  fara_nume: 'fișier fără nume',
  masa_nescrisa: 'pe masă nu se poate scrie',
  disc_plin: 'nu s-a putut scrie (disc plin?)',
  temp_lipsa: 'folderul temporar din Windows nu se găsește',
  temp_nefacut: 'folderul temporar nu se poate face',
  temp_nescris: 'PDF-ul nu se poate scrie în folderul temporar',
  fara_program_pdf:
    'niciun program nu deschide PDF-ul: instalează un program de PDF (de ex. Adobe Reader) sau alege Edge pentru PDF',
  parametri_nescrisi: 'parametrii nu se pot scrie',
  telefon_nefacut: 'folderul „Pentru telefon” nu se poate face',
  copie_nefacuta: 'copia nu s-a putut face',
  folder_nu_pe_disc: 'folderul ales nu e pe disc',
  copiere_esuata: 'nu s-a putut copia acolo',
  program: 'fișierul e un program: OLVI nu deschide programe',
  deschidere_esuata: 'nu s-a putut deschide',
  fara_disc: 'alege un disc',
  salvare_nefacuta: 'folderul OLVI_salvare nu se poate face pe discul ales (e protejat la scriere?)',
  disc_nescris: 'pe discul ales nu se poate scrie',
  salvare_partiala: 'unele fișiere nu s-au putut copia (disc plin?)',
  salvare_legaturi: 'unele foldere sunt legături spre alte locuri și nu s-au copiat',
};

// The written form of a refusal's reason `motiv` with its identifier
// `eroare`; a reason the page does not know (a newer program) as it came.
export function motivRo(eroare: string | undefined, motiv: string): string {
  const scris = eroare !== undefined && Object.hasOwn(MOTIVE, eroare) ? MOTIVE[eroare] : undefined;
  if (scris === undefined) return motiv;
  return typeof scris === 'string' ? scris : scris(motiv);
}
