// Windows implementation of the platform seam (Winsock 2.2, the wide file
// API, the shell and the window manager). CMake compiles it only for
// Windows, so it needs no #ifdef.
//
// Order: UTF-8/UTF-16 conversion, files, folder enumeration, sockets,
// process and console, disks, shell and desktop, windows.
#include "platform/platform.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <objbase.h>

#include <fcntl.h>
#include <io.h>

#include <cwchar>
#include <string>

const char SEP = '\\';

namespace {

// Wide path buffers: 1024 UTF-16 units, terminator included, so a path
// needing more than 1023 units fails every file operation.
constexpr int UNITATI_CALE = 1024;
// Open modes ("rb", "wb", "ab") in UTF-16, terminator included.
constexpr int UNITATI_MOD = 8;
// Listed names in UTF-8, terminator included; longer names come out empty.
constexpr int OCTETI_NUME = 256;
// Volume labels in UTF-16 as asked of the system, and their UTF-8 form.
constexpr int UNITATI_ETICHETA = 64;
constexpr int OCTETI_ETICHETA = 200;
// Temporary folder: the classic MAX_PATH buffer, and its UTF-8 form.
constexpr DWORD UNITATI_TEMP = 260;
constexpr int OCTETI_TEMP = 1024;
// Window class and page title are compared over at most 63 characters;
// document titles are read up to 599 characters.
constexpr int UNITATI_CLASA = 64;
constexpr int UNITATI_TITLU_MASA = 64;
constexpr int UNITATI_TITLU = 600;
// Title fragments as the window threads carry them: 300 units.
constexpr int UNITATI_FRAGMENT = 300;
// Folder picker flags: BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE.
constexpr UINT ALEGE_STEAGURI = 0x41;
// The computer's drives item, where the picker starts by default.
constexpr int CSIDL_DISCURI = 0x11;
// ShellExecute results above this value mean success.
constexpr INT_PTR SHELL_REUSIT = 32;
// A register replacement that meets a reader (indexer, antivirus) holding
// the old file gets a few short retries.
constexpr int INCERCARI_INLOCUIRE = 5;
constexpr DWORD PAUZA_INLOCUIRE_MS = 20;

// A UTF-8 path as UTF-16 in a fixed buffer; a failed conversion (too long)
// leaves the empty path, on which the system call then fails.
template <int N>
struct Wide {
  wchar_t w[N];
  explicit Wide(const std::string& s) {
    if (MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w, N) == 0) w[0] = L'\0';
  }
  const wchar_t* c_str() const { return w; }
};
using CaleW = Wide<UNITATI_CALE>;

// Whole UTF-16 text to UTF-8, for texts without a fixed bound (the
// executable's path, arguments, environment values).
std::string utf8(const wchar_t* w) {
  if (!w || !*w) return "";
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return "";
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

// UTF-16 text to UTF-8 in a buffer of `cap` bytes, terminator included;
// empty when it does not fit.
std::string utf8_in(const wchar_t* w, int cap) {
  std::string s(static_cast<size_t>(cap), '\0');
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), cap, nullptr, nullptr);
  if (n <= 0) return "";
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

int64_t joaca(DWORD sus, DWORD jos) {
  return static_cast<int64_t>((static_cast<uint64_t>(sus) << 32) | jos);
}

int64_t filetime(const FILETIME& t) { return joaca(t.dwHighDateTime, t.dwLowDateTime); }

// Move-only owner of a FindFirstFileW handle.
class Cautare {
 public:
  explicit Cautare(HANDLE h) : h_(h) {}
  Cautare(const Cautare&) = delete;
  Cautare& operator=(const Cautare&) = delete;
  ~Cautare() { if (h_ != INVALID_HANDLE_VALUE) FindClose(h_); }
  HANDLE get() const { return h_; }
 private:
  HANDLE h_;
};

// Same entry on disk: same volume and same file index.
bool acelasi_fisier(const wchar_t* a, const wchar_t* b) {
  auto identitate = [](const wchar_t* p, BY_HANDLE_FILE_INFORMATION* i) {
    HANDLE h = CreateFileW(p, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BOOL ok = GetFileInformationByHandle(h, i);
    CloseHandle(h);
    return ok != 0;
  };
  BY_HANDLE_FILE_INFORMATION x, y;
  return identitate(a, &x) && identitate(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
         x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// The two paths differ in letter case only.
bool doar_majuscule(const wchar_t* a, const wchar_t* b) {
  return std::wcscmp(a, b) != 0 && CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

std::wstring ultimul_nume(const wchar_t* p) {
  const wchar_t* s = std::wcsrchr(p, L'\\');
  return s ? s + 1 : p;
}

// The entry's name as the folder stores it (its letter case included).
std::wstring nume_pe_disc(const wchar_t* p) {
  WIN32_FIND_DATAW d;
  Cautare c(FindFirstFileW(p, &d));
  return c.get() == INVALID_HANDLE_VALUE ? std::wstring() : std::wstring(d.cFileName);
}

}  // namespace

// ---- files ---------------------------------------------------------------

int p_este_folder(const std::string& path) {
  DWORD a = GetFileAttributesW(CaleW(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

int p_fa_folder(const std::string& path) {
  if (CreateDirectoryW(CaleW(path).c_str(), nullptr)) return 1;
  return GetLastError() == ERROR_ALREADY_EXISTS;
}

FILE* p_fopen(const std::string& path, const char* mode) {
  Wide<UNITATI_MOD> m(mode);
  return _wfopen(CaleW(path).c_str(), m.c_str());
}

int p_sync(FILE* f) {
  if (!f || std::fflush(f) != 0) return 0;
  return _commit(_fileno(f)) == 0;
}

int p_muta(const std::string& from, const std::string& to) {
  CaleW din(from), in(to);
  bool doar_litere = doar_majuscule(din.c_str(), in.c_str());
  if (MoveFileW(din.c_str(), in.c_str())) {
    // Wine on a case-sensitive disk reports success yet keeps the old case.
    if (!doar_litere || nume_pe_disc(in.c_str()) == ultimul_nume(in.c_str())) return 1;
  } else if (!doar_litere || GetLastError() != ERROR_ALREADY_EXISTS ||
             !acelasi_fisier(din.c_str(), in.c_str())) {
    return 0;
  }
  // A change of letter case only, which the system would not do in one
  // move: go through a free temporary name.
  CaleW t(from + ".olvi-redenumire");
  if (!MoveFileW(din.c_str(), t.c_str())) return 0;
  if (MoveFileW(t.c_str(), in.c_str())) return 1;
  MoveFileW(t.c_str(), din.c_str());
  return 0;
}

int p_copiaza(const std::string& from, const std::string& to) {
  CaleW din(from), in(to);
  if (CopyFileW(din.c_str(), in.c_str(), TRUE)) return 1;
  // The target did not exist before (fail-if-exists), so whatever a failed
  // copy left there (a full disk) is a partial file of ours.
  DWORD e = GetLastError();
  if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) DeleteFileW(in.c_str());
  return 0;
}

int p_inlocuieste(const std::string& tmp, const std::string& target) {
  CaleW din(tmp), in(target);
  for (int i = 0; i < INCERCARI_INLOCUIRE; i++) {
    if (MoveFileExW(din.c_str(), in.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return 1;
    DWORD e = GetLastError();
    if (e != ERROR_SHARING_VIOLATION && e != ERROR_ACCESS_DENIED) return 0;
    Sleep(PAUZA_INLOCUIRE_MS);
  }
  return 0;
}

int p_sterge_fisier(const std::string& path) {
  return DeleteFileW(CaleW(path).c_str()) != 0;
}

int p_sterge_folder(const std::string& path) {
  return RemoveDirectoryW(CaleW(path).c_str()) != 0;
}

void p_atribute_normale(const std::string& path) {
  SetFileAttributesW(CaleW(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

int p_info(const std::string& path, int64_t* marime, int64_t* modificat) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(CaleW(path).c_str(), GetFileExInfoStandard, &d)) return 0;
  if (marime) {
    *marime = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                  ? 0 : joaca(d.nFileSizeHigh, d.nFileSizeLow);
  }
  if (modificat) *modificat = filetime(d.ftLastWriteTime);
  return 1;
}

int p_listeaza(const std::string& folder,
               const std::function<bool(const IntrareOS&)>& fiecare) {
  CaleW tipar(folder + SEP + "*");
  WIN32_FIND_DATAW d;
  Cautare c(FindFirstFileW(tipar.c_str(), &d));
  if (c.get() == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!std::wcscmp(d.cFileName, L".") || !std::wcscmp(d.cFileName, L"..")) continue;
    IntrareOS o;
    o.nume = utf8_in(d.cFileName, OCTETI_NUME);
    o.folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    o.ascuns = (d.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    o.sistem = (d.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    o.marime = joaca(d.nFileSizeHigh, d.nFileSizeLow);
    o.modificat = filetime(d.ftLastWriteTime);
    if (!fiecare(o)) break;
  } while (FindNextFileW(c.get(), &d));
  return 1;
}

// ---- sockets -------------------------------------------------------------

namespace {
SOCKET sk(sock_t s) { return static_cast<SOCKET>(s); }

// Programs the shell starts (the browser) must not inherit the listener,
// or the port would stay taken after OLVI ends.
void nemostenit(SOCKET s) {
  SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
}
}  // namespace

void p_net_init() {
  WSADATA w;
  WSAStartup(MAKEWORD(2, 2), &w);
}

sock_t p_asculta(int port, int backlog) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return SOCK_NUL;
  nemostenit(s);
  // No other process may bind the port beside us: that is how a second
  // copy of the program learns that one is running.
  BOOL da = TRUE;
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&da),
             sizeof da);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port & 0xFFFF));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
      listen(s, backlog) != 0) {
    closesocket(s);
    return SOCK_NUL;
  }
  return static_cast<sock_t>(s);
}

sock_t p_accepta(sock_t l) {
  SOCKET s = accept(sk(l), nullptr, nullptr);
  if (s == INVALID_SOCKET) return SOCK_NUL;
  nemostenit(s);
  return static_cast<sock_t>(s);
}

int p_asteapta(const std::vector<sock_t>& s, int secunde, std::vector<char>& gata) {
  gata.assign(s.size(), 0);
  fd_set r;
  FD_ZERO(&r);
  // A Windows fd_set holds FD_SETSIZE (64) sockets; the loop never has more.
  size_t n = s.size() < FD_SETSIZE ? s.size() : FD_SETSIZE;
  for (size_t i = 0; i < n; i++) FD_SET(sk(s[i]), &r);
  timeval t{secunde, 0};
  if (select(0, &r, nullptr, nullptr, &t) <= 0) return 0;
  int k = 0;
  for (size_t i = 0; i < n; i++) {
    if (FD_ISSET(sk(s[i]), &r)) { gata[i] = 1; k++; }
  }
  return k;
}

void p_timeouts(sock_t s, int ms) {
  DWORD t = static_cast<DWORD>(ms);
  setsockopt(sk(s), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&t), sizeof t);
  setsockopt(sk(s), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&t), sizeof t);
}

void p_buffer_primire(sock_t s, int octeti) {
  setsockopt(sk(s), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&octeti), sizeof octeti);
}

int p_recv(sock_t s, char* buf, int len) { return recv(sk(s), buf, len, 0); }

int p_send(sock_t s, const char* buf, int len) { return send(sk(s), buf, len, 0); }

void p_inchide(sock_t s) { if (s != SOCK_NUL) closesocket(sk(s)); }

// ---- process, console, time ----------------------------------------------

std::string p_exe() {
  // Long paths may exceed MAX_PATH: grow until the name fits.
  std::vector<wchar_t> b(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, b.data(), static_cast<DWORD>(b.size()));
    if (n == 0) return ".";
    if (n < b.size()) return utf8(b.data());
    if (b.size() >= 32768) return ".";
    b.resize(b.size() * 2);
  }
}

std::vector<std::string> p_argumente(int argc, char** argv) {
  std::vector<std::string> v;
  int n = 0;
  LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!w) {
    // The narrow arguments are in the ANSI code page; better than nothing.
    for (int i = 1; i < argc; i++) v.push_back(argv[i]);
    return v;
  }
  for (int i = 1; i < n; i++) v.push_back(utf8(w[i]));
  LocalFree(w);
  return v;
}

void p_consola_init() { SetConsoleOutputCP(CP_UTF8); }

void p_com_init() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void p_scrie_consola(const std::string& text) {
  // Binary mode: line feeds go out as they are, so piped output matches the
  // Linux build byte for byte (the console shows a bare LF as a new line).
  static const int binar = _setmode(_fileno(stdout), _O_BINARY);
  (void)binar;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string p_env(const char* nume) {
  std::wstring n;
  int k = MultiByteToWideChar(CP_UTF8, 0, nume, -1, nullptr, 0);
  if (k <= 0) return "";
  n.resize(static_cast<size_t>(k));
  MultiByteToWideChar(CP_UTF8, 0, nume, -1, n.data(), k);
  return utf8(_wgetenv(n.c_str()));
}

void p_ora_locala(std::time_t t, std::tm* out) { localtime_s(out, &t); }

// ---- disks -----------------------------------------------------------------

namespace {
// A card reader without a card must fail quietly, not show a system box.
class FaraCasete {
 public:
  FaraCasete() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &vechi_); }
  ~FaraCasete() { SetThreadErrorMode(vechi_, nullptr); }
  FaraCasete(const FaraCasete&) = delete;
  FaraCasete& operator=(const FaraCasete&) = delete;
 private:
  DWORD vechi_ = 0;
};
}  // namespace

std::vector<Disc> p_discuri() {
  std::vector<Disc> v;
  FaraCasete fara;
  DWORD masca = GetLogicalDrives();
  for (char lit = 'C'; lit <= 'Z'; lit++) {
    if (!(masca & (1u << (lit - 'A')))) continue;
    wchar_t rad[4] = {static_cast<wchar_t>(lit), L':', L'\\', L'\0'};
    Disc d;
    switch (GetDriveTypeW(rad)) {
      case DRIVE_REMOVABLE: d.tip = "USB"; break;
      case DRIVE_FIXED: d.tip = "disc"; break;
      case DRIVE_REMOTE: d.tip = "retea"; break;
      default: continue;  // CD/DVD, RAM disks and the rest
    }
    wchar_t eticheta[UNITATI_ETICHETA] = {0};
    if (!GetVolumeInformationW(rad, eticheta, UNITATI_ETICHETA, nullptr, nullptr,
                               nullptr, nullptr, 0))
      continue;
    ULARGE_INTEGER liber;
    if (!GetDiskFreeSpaceExW(rad, &liber, nullptr, nullptr)) continue;
    d.lit = lit;
    d.eticheta = utf8_in(eticheta, OCTETI_ETICHETA);
    d.liber = static_cast<int64_t>(liber.QuadPart);
    v.push_back(d);
  }
  return v;
}

std::string p_radacina_disc(char lit) {
  if (lit >= 'a' && lit <= 'z') lit = static_cast<char>(lit - 'a' + 'A');
  if (lit < 'A' || lit > 'Z') return "";
  if (!(GetLogicalDrives() & (1u << (lit - 'A')))) return "";
  return std::string(1, lit) + ":";
}

// ---- shell and desktop -----------------------------------------------------

namespace {
void fereastra_in_fata(HWND w);

// Picker callback: once the dialog stands, select the remembered folder, or
// else open the computer's drives, and bring the dialog forward.
int CALLBACK export_init(HWND dlg, UINT msg, LPARAM, LPARAM data) {
  if (msg != BFFM_INITIALIZED) return 0;
  if (data) {
    SendMessageW(dlg, BFFM_SETSELECTIONW, TRUE, data);
  } else {
    LPITEMIDLIST discuri = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DISCURI, &discuri)) && discuri) {
      SendMessageW(dlg, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(discuri));
      SendMessageW(dlg, BFFM_SETEXPANDED, FALSE, reinterpret_cast<LPARAM>(discuri));
      CoTaskMemFree(discuri);
    }
  }
  fereastra_in_fata(dlg);
  return 0;
}

int shell_open(const wchar_t* fisier, const wchar_t* param, int arata) {
  HINSTANCE r = ShellExecuteW(nullptr, L"open", fisier, param, nullptr, arata);
  return reinterpret_cast<INT_PTR>(r) > SHELL_REUSIT;
}
}  // namespace

std::string p_temp() {
  wchar_t b[UNITATI_TEMP];
  DWORD n = GetTempPathW(UNITATI_TEMP, b);
  if (n == 0 || n > UNITATI_TEMP) return "";
  return utf8_in(b, OCTETI_TEMP);
}

int p_deschide(const std::string& cale) {
  return shell_open(CaleW(cale).c_str(), nullptr, SW_SHOWNORMAL);
}

Alegere p_alege_folder(const std::string& titlu, const std::string& start,
                       std::string& ales) {
  ales.clear();
  std::wstring t;
  int k = MultiByteToWideChar(CP_UTF8, 0, titlu.c_str(), -1, nullptr, 0);
  t.resize(k > 0 ? static_cast<size_t>(k) : 1);
  if (k > 0) MultiByteToWideChar(CP_UTF8, 0, titlu.c_str(), -1, t.data(), k);
  CaleW inceput(start);

  BROWSEINFOW bi{};
  bi.hwndOwner = GetForegroundWindow();
  bi.lpszTitle = t.c_str();
  bi.ulFlags = ALEGE_STEAGURI;
  bi.lpfn = export_init;
  bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(inceput.c_str());
  LPITEMIDLIST item = SHBrowseForFolderW(&bi);
  if (!item) return Alegere::ANULAT;
  wchar_t cale[MAX_PATH] = {0};
  BOOL are = SHGetPathFromIDListW(item, cale);
  CoTaskMemFree(item);
  if (!are || !cale[0]) return Alegere::FARA_CALE;
  ales = utf8(cale);
  return Alegere::ALES;
}

int p_deschide_aplicatie(const std::string& url) {
  Wide<UNITATI_CALE> arg("--app=" + url + " --start-maximized");
  return shell_open(L"msedge.exe", arg.c_str(), SW_SHOWMAXIMIZED);
}

// ---- windows ---------------------------------------------------------------

namespace {
HWND hw(fereastra_t w) { return reinterpret_cast<HWND>(w); }

struct CautaMasa {
  const wchar_t* titlu;
  HWND gasit;
};

// The page's window: visible, not our console, Chromium's top-level class
// and exactly the page's title.
BOOL CALLBACK cauta_masa_cb(HWND w, LPARAM p) {
  auto* c = reinterpret_cast<CautaMasa*>(p);
  if (!IsWindowVisible(w) || w == GetConsoleWindow()) return TRUE;
  wchar_t clasa[UNITATI_CLASA];
  if (GetClassNameW(w, clasa, UNITATI_CLASA) <= 0 ||
      std::wcscmp(clasa, L"Chrome_WidgetWin_1") != 0)
    return TRUE;
  wchar_t titlu[UNITATI_TITLU_MASA];
  if (GetWindowTextW(w, titlu, UNITATI_TITLU_MASA) <= 0 || std::wcscmp(titlu, c->titlu) != 0)
    return TRUE;
  c->gasit = w;
  return FALSE;
}

struct CautaFereastra {
  const wchar_t* fragment;
  HWND gasit;
};

// A document's window: visible, with a title that holds the fragment.
BOOL CALLBACK cauta_fereastra_cb(HWND w, LPARAM p) {
  auto* c = reinterpret_cast<CautaFereastra*>(p);
  if (!IsWindowVisible(w)) return TRUE;
  wchar_t titlu[UNITATI_TITLU];
  if (GetWindowTextW(w, titlu, UNITATI_TITLU) <= 0) return TRUE;
  if (!std::wcsstr(titlu, c->fragment)) return TRUE;
  c->gasit = w;
  return FALSE;
}

// Windows lets only the foreground thread hand the foreground on; sharing
// its input state and a synthetic Alt press get round that.
void fereastra_in_fata(HWND w) {
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
  DWORD eu = GetCurrentThreadId();
  HWND fata = GetForegroundWindow();
  DWORD el = fata ? GetWindowThreadProcessId(fata, nullptr) : 0;
  bool legat = el != 0 && el != eu && AttachThreadInput(eu, el, TRUE);
  keybd_event(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY, 0);
  SetForegroundWindow(w);
  keybd_event(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  BringWindowToTop(w);
  SetActiveWindow(w);
  if (legat) AttachThreadInput(eu, el, FALSE);
}
}  // namespace

fereastra_t p_cauta_fereastra_exact(const std::string& titlu) {
  Wide<UNITATI_TITLU_MASA> t(titlu);
  CautaMasa c{t.c_str(), nullptr};
  EnumWindows(cauta_masa_cb, reinterpret_cast<LPARAM>(&c));
  return reinterpret_cast<fereastra_t>(c.gasit);
}

fereastra_t p_cauta_fereastra_cu(const std::string& fragment) {
  Wide<UNITATI_FRAGMENT> f(fragment);
  CautaFereastra c{f.c_str(), nullptr};
  EnumWindows(cauta_fereastra_cb, reinterpret_cast<LPARAM>(&c));
  return reinterpret_cast<fereastra_t>(c.gasit);
}

void p_maximizeaza(fereastra_t w) {
  if (w) ShowWindow(hw(w), SW_SHOWMAXIMIZED);
}

void p_in_fata(fereastra_t w) {
  if (w) fereastra_in_fata(hw(w));
}
