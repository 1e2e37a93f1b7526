// The password of a PDF that opens only with one, asked in the page; it
// lives only as long as the work that needs it and is never stored.

import { h, dialog } from './ui';

// Asks for the password of a protected PDF; null when the user gives up.
export async function cereParola(nume: string, gresita: boolean): Promise<string | null> {
  const input = h('input', { type: 'password', 'aria-label': 'Parola', 'data-t': 'parola', autocomplete: 'off' }) as HTMLInputElement;
  const corp = h(
    'div',
    {},
    h('p', {}, `„${nume}” e protejat cu o parolă care se cere la deschidere.`),
    gresita ? h('p', { class: 'eroare', 'data-t': 'parola-gresita' }, 'Parola nu e bună. Mai încearcă.') : null,
    h('label', {}, 'Parola: ', input),
  );
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') (corp.closest('.dialog')?.querySelector('[data-valoare=da]') as HTMLElement | null)?.click();
  });
  const r = await dialog('PDF cu parolă', corp, [{ text: 'Deschide', valoare: 'da', fel: 'principal' }]);
  return r === 'da' ? input.value : null;
}
