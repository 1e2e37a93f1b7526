// Words: Romanian plurals, days as people say them, sizes, and the
// program's reasons (written without diacritics) in their written form.

// "1 act", "2 acte", "20 de acte": Romanian puts "de" before the plural
// from 20 on, and after every full hundred, unless the last two digits are
// 01 to 19.
export function nr(n: number, unu: string, multe: string): string {
  if (n === 1) return `1 ${unu}`;
  const r = Math.abs(n) % 100;
  const de = n !== 0 && (r === 0 || r >= 20);
  return `${n.toLocaleString('ro-RO')} ${de ? 'de ' : ''}${multe}`;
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

// The program's reasons as it writes them, and as a reader expects them.
const MOTIVE: Record<string, string> = {
  'actul din fiset e deschis in alt program - inchide-l': 'actul din fișet e deschis în alt program: închide-l',
  'actul nu e adus din arhiva': 'actul nu e o copie scoasă din fișet',
  'actul nu mai e - reimprospateaza': 'actul nu mai e acolo: reîmprospătează',
  'actul nu mai e pe masa': 'actul nu mai e pe masă',
  'actul nu mai exista': 'actul nu mai există',
  'actul e doar in cloud si nu s-a putut descarca': 'actul e doar în cloud și nu s-a putut descărca',
  'unele acte sunt doar in cloud si nu s-au putut descarca': 'unele acte sunt doar în cloud și nu s-au putut descărca',
  'fisetul nu mai e accesibil': 'fișetul nu mai e accesibil',
  'alege un disc': 'alege un disc',
  'alege un folder din fiset': 'alege un folder din fișet',
  'cale nepermisa': 'cale nepermisă',
  'cerere gresita (PDF prea mare?)': 'cerere greșită (PDF prea mare?)',
  'cerere necunoscuta': 'cerere necunoscută',
  'cheia de pornire lipseste sau nu e buna: deschide OLVI din iconita lui':
    'cheia de pornire lipsește sau nu e bună: deschide OLVI din iconița lui',
  'copia nu mai exista': 'copia nu mai există',
  'copia nu s-a putut face': 'copia nu s-a putut face',
  'exista deja un folder cu numele asta acolo': 'există deja un folder cu numele acesta acolo',
  'fisier fara nume': 'fișier fără nume',
  'fisierul nu a ajuns intreg la olvi.exe': 'fișierul nu a ajuns întreg la OLVI',
  'folderele nu se sterg din aplicatie': 'folderele nu se șterg de aici',
  'folderul ales nu e pe disc': 'folderul ales nu e pe disc',
  'folderul ales nu mai exista - reimprospatati': 'folderul ales nu mai există: reîmprospătează',
  'folderul ales nu mai exista - reimprospatati structura': 'folderul ales nu mai există: reîmprospătează',
  'folderul ales nu mai exista - reimprospateaza': 'folderul ales nu mai există: reîmprospătează',
  'folderul are deja 99 de pozitii': 'folderul are deja 99 de poziții',
  'folderul nu s-a putut sterge (e deschis in alt program?)': 'folderul nu s-a putut șterge (e deschis în alt program?)',
  'memorie insuficienta': 'memorie insuficientă',
  'nu am putut muta actul (e deschis in alt program?)': 'actul nu s-a putut muta (e deschis în alt program?)',
  'nu am putut sterge actul (e deschis in alt program?)': 'actul nu s-a putut șterge (e deschis în alt program?)',
  'nu gasesc folderul temporar din Windows': 'folderul temporar din Windows nu se găsește',
  'nu pot face folderul OLVI_salvare pe discul ales (e protejat la scriere?)':
    'folderul OLVI_salvare nu se poate face pe discul ales (e protejat la scriere?)',
  'nu pot face folderul Pentru telefon': 'folderul „Pentru telefon” nu se poate face',
  'nu pot citi copia': 'copia nu se poate citi',
  'nu pot citi tehnic\\date.txt': 'fișele nu se pot citi (tehnic\\date.txt)',
  'nu pot face folderul temporar': 'folderul temporar nu se poate face',
  'nu pot scrie PDF-ul in folderul temporar': 'PDF-ul nu se poate scrie în folderul temporar',
  'nu pot scrie PDF-ul pe masa': 'PDF-ul nu se poate scrie pe masă',
  'nu pot scrie parametrii': 'parametrii nu se pot scrie',
  'nu pot scrie pe discul ales': 'pe discul ales nu se poate scrie',
  'nu pot scrie pe masa': 'pe masă nu se poate scrie',
  'nu pot scrie tehnic\\date.txt': 'fișele nu se pot scrie (tehnic\\date.txt)',
  'nu s-a putut copia acolo': 'nu s-a putut copia acolo',
  'nu s-a putut deschide': 'nu s-a putut deschide',
  'nu s-a putut redenumi (e deschis in Explorer sau un act din el e deschis?)':
    'nu s-a putut redenumi (e deschis în Explorer sau un act din el e deschis?)',
  'nu s-a putut scrie (disc plin?)': 'nu s-a putut scrie (disc plin?)',
  'nume de folder nepermis (fara \\ / : * ? " < > |, fara punct la sfarsit)':
    'nume de folder nepermis (fără \\ / : * ? " < > |, fără punct la sfârșit)',
  'nume nepermis: fara \\ / : * ? " < > | si fara punct sau spatiu la sfarsit':
    'nume nepermis: fără \\ / : * ? " < > | și fără punct sau spațiu la sfârșit',
  'originalul e deschis in alt program': 'originalul e deschis în alt program',
  'prea multe PDF-uri cu numele asta pe masa': 'prea multe PDF-uri cu numele acesta pe masă',
  'se salveaza doar actele de pe masa': 'se salvează doar actele de pe masă',
  'se unesc doar actele de pe masa': 'se unesc doar actele de pe masă',
  'tava e goala': 'tava e goală',
  'un act din tava nu mai e pe masa - reimprospateaza': 'un act din tavă nu mai e pe masă: reîmprospătează',
  'unele fisiere nu s-au putut copia (disc plin?)': 'unele fișiere nu s-au putut copia (disc plin?)',
  'actul nu e in cos': 'actul nu mai e în coș',
  'nu s-a putut pune pe masa (e deschis in alt program?)': 'nu s-a putut pune pe masă (e deschis în alt program?)',
  'unele acte nu s-au putut sterge (deschise in alt program?)': 'unele acte nu s-au putut șterge (deschise în alt program?)',
};

// Reasons that name something: their fixed part, written.
const INCEPUTURI: [RegExp, (m: RegExpExecArray) => string][] = [
  [/^fisetul e deschis (pe .*|in alt program): aici doar il poti citi$/, (m) =>
    `fișetul e deschis ${m[1].replace(/^in alt program$/, 'în alt program')}: aici doar îl poți citi`],
];

export function motivRo(m: string): string {
  const fix = MOTIVE[m];
  if (fix !== undefined) return fix;
  for (const [re, f] of INCEPUTURI) {
    const r = re.exec(m);
    if (r) return f(r);
  }
  return m;
}
