// Windows implementation of the platform seam (Winsock 2.2, the wide file
// API on \\?\ paths, the shell and the window manager). CMake compiles it
// only for Windows, so it needs no #ifdef.
//
// Order: UTF-8/UTF-16 conversion, kinds and paths, files (the table's
// entries, one attempt each, and the retry policy above them), folder
// enumeration, sockets, process and console, disks, shell and desktop,
// windows.
#include "platform/platform.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <mswsock.h>
#include <windows.h>
#include <bcrypt.h>
#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "platform/cale_lunga.h"
#include "platform/intern.h"

const char SEP = '\\';

namespace {

// A path whose UTF-16 form needs more than this many units fails every
// file operation (the cabinet's own limit, the same on Linux).
constexpr size_t MAX_UNITATI_CALE = 1023;
// Volume labels in UTF-16 as asked of the system, and their UTF-8 form.
constexpr int UNITATI_ETICHETA = 64;
constexpr int OCTETI_ETICHETA = 200;
// Temporary folder: the classic MAX_PATH buffer, and its UTF-8 form.
constexpr DWORD UNITATI_TEMP = 260;
constexpr int OCTETI_TEMP = 1024;
// The folder picked in the picker, terminator included.
constexpr DWORD UNITATI_ALES = 1024;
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
// Defender, the search indexer, OneDrive and an open viewer hold files for
// moments: a busy or denied call is tried up to ten times in all, with
// pauses growing by 25 ms (about 1.1 s in all), as SQLite does on Windows.
constexpr int INCERCARI = 10;
constexpr DWORD PAS_PAUZA_MS = 25;
// A copy that is just ending gives up its single-instance lock within this.
constexpr DWORD ASTEPTARE_COPIE_MS = 1000;
// A network drive that does not answer its volume and free-space queries
// within this time is left out of the disk list.
constexpr int TERMEN_RETEA_MS = 1500;
// How long a console that only this program uses stays open after a last
// line that must be read.
constexpr DWORD PAUZA_CITIRE_MS = 20000;
// Not in every SDK's headers.
constexpr DWORD EROARE_COTA_DISC = 1295;  // ERROR_DISK_QUOTA_EXCEEDED
// A placeholder whose content is in the cloud: FILE_ATTRIBUTE_RECALL_ON_-
// DATA_ACCESS (reading it downloads it), FILE_ATTRIBUTE_RECALL_ON_OPEN
// (opening it does) and FILE_ATTRIBUTE_OFFLINE (the older offline flag).
constexpr DWORD ATRIBUTE_NOR = 0x00400000 | 0x00040000 | 0x00001000;
// The network errors are retried longer than a lock: a share that drops
// for a moment (Wi-Fi, a sleeping NAS) comes back within seconds. Five
// tries in all, pauses growing by 250 ms (2.5 s in all).
constexpr int INCERCARI_RETEA = 5;
constexpr DWORD PAS_PAUZA_RETEA_MS = 250;

// Every conversion is strict (MB_ERR_INVALID_CHARS, WC_ERR_INVALID_CHARS):
// a lone surrogate in a name, or bytes that are no UTF-8, fail, instead of
// becoming U+FFFD and so naming another file (or none) on the way back.

// A UTF-8 text as UTF-16 in a fixed buffer; a failed conversion (too long,
// not UTF-8) leaves the empty text.
template <int N>
struct Wide {
  wchar_t w[N];
  explicit Wide(const std::string& s) {
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.c_str(), -1, w, N) == 0)
      w[0] = L'\0';
  }
  const wchar_t* c_str() const { return w; }
};

// A whole UTF-8 text as UTF-16; empty when it is no UTF-8.
std::wstring wide(const std::string& s) {
  if (s.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(),
                              static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()),
                          w.data(), n) != n)
    return std::wstring();
  return w;
}

// A whole UTF-16 text as UTF-8, in a buffer sized by the system for it (a
// name of 255 units takes up to 765 bytes); empty when it holds a lone
// surrogate.
std::string utf8(const wchar_t* w) {
  if (!w || !*w) return "";
  int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return "";
  std::string s(static_cast<size_t>(n), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, -1, s.data(), n, nullptr, nullptr) != n)
    return "";
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

// UTF-16 text to UTF-8 in at most `cap` bytes, terminator included; empty
// when it does not fit or holds a lone surrogate.
std::string utf8_in(const wchar_t* w, int cap) {
  std::string s = utf8(w);
  return s.size() < static_cast<size_t>(cap) ? s : std::string();
}

int64_t joaca(DWORD sus, DWORD jos) {
  return static_cast<int64_t>((static_cast<uint64_t>(sus) << 32) | jos);
}

int64_t filetime(const FILETIME& t) { return joaca(t.dwHighDateTime, t.dwLowDateTime); }

// ---- kinds and paths -------------------------------------------------------------

Fel fel_din(DWORD e) {
  switch (e) {
    case ERROR_SUCCESS:
      return Fel::BINE;
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
      return Fel::LIPSA;
    // The share, its server or the network is gone or slow: never a
    // missing document (the file is there when the network is back).
    case ERROR_BAD_NETPATH: case ERROR_BAD_NET_NAME: case ERROR_DEV_NOT_EXIST:
    case ERROR_REM_NOT_LIST: case ERROR_NETWORK_BUSY: case ERROR_BAD_NET_RESP:
    case ERROR_UNEXP_NET_ERR: case ERROR_NETNAME_DELETED: case ERROR_NET_WRITE_FAULT:
    case ERROR_SEM_TIMEOUT: case ERROR_NO_NETWORK: case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE: case ERROR_CONNECTION_ABORTED:
      return Fel::RETEA;
    // The cloud-files errors (winerror.h's ERROR_CLOUD_FILE_* block): the
    // provider not running (362), its metadata (363-366, 377), the
    // request refused, aborted or cancelled (380-384, 386, 387, 389, 395-398),
    // no network for it (388), the provider ended (404), a time-out (426).
    case 362: case 363: case 364: case 365: case 366: case 377: case 380: case 381:
    case 382: case 383: case 384: case 386: case 387: case 388: case 389: case 395:
    case 396: case 397: case 398: case 404: case 426:
      return Fel::NOR;
    case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS:
      return Fel::EXISTA;
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: case ERROR_USER_MAPPED_FILE:
    case ERROR_DELETE_PENDING: case WSAEADDRINUSE:
      return Fel::OCUPAT;
    case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_INVALID_NAME: case WSAEACCES:
      return Fel::INTERZIS;
    case ERROR_FILENAME_EXCED_RANGE: case ERROR_BUFFER_OVERFLOW:
      return Fel::PREA_LUNG;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: case EROARE_COTA_DISC:
      return Fel::PLIN;
    default:
      return Fel::ALTA;
  }
}

Stare eroare(DWORD e) { return Stare{fel_din(e), static_cast<int>(e)}; }
Stare ultima() { return eroare(GetLastError()); }

std::string folder_curent() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return "";
  std::wstring b(n, L'\0');
  DWORD k = GetCurrentDirectoryW(n, b.data());
  if (k == 0 || k >= n) return "";
  b.resize(k);
  return utf8(b.c_str());
}

// The \\?\ wide form of a program path (platform/cale_lunga.h), so that no
// call is held to 260 characters. PREA_LUNG past the cabinet's own limit;
// INTERZIS for a device name, which is never opened, listed or copied.
Stare cale_w(const std::string& cale_data, std::wstring& out) {
  out.clear();
  // The system reads a path up to its first zero byte, as POSIX does.
  std::string cale = cale_data.substr(0, cale_data.find('\0'));
  if (cale.empty()) return Stare{Fel::LIPSA, ERROR_PATH_NOT_FOUND};
  // No UTF-8: no name the system could be asked for.
  if (!utf8_valid(cale)) return Stare{Fel::INTERZIS, ERROR_NO_UNICODE_TRANSLATION};
  if (wide(cale).size() > MAX_UNITATI_CALE) return Stare{Fel::PREA_LUNG, ERROR_FILENAME_EXCED_RANGE};
  std::string e = cale_extinsa(cale, cale_nevoie_de_curent(cale) ? folder_curent() : "");
  if (e.empty()) return Stare{Fel::INTERZIS, ERROR_INVALID_NAME};
  out = wide(e);
  return Stare{};
}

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

// Clears the read-only attribute of a file (or folder) that has it: the
// program deletes and replaces its own copies, whatever the original was.
// Returns the attributes to put back, 0 when nothing was changed.
DWORD scoate_read_only(const wchar_t* p) {
  DWORD a = GetFileAttributesW(p);
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_READONLY)) return 0;
  return SetFileAttributesW(p, a & ~FILE_ATTRIBUTE_READONLY) ? a : 0;
}

// ---- files: the table's entries -------------------------------------------------

Stare o_fa_folder(const std::string& path) {
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  if (CreateDirectoryW(w.c_str(), nullptr)) return Stare{};
  DWORD e = GetLastError();
  return e == ERROR_ALREADY_EXISTS ? Stare{} : eroare(e);
}

// CreateFileW rather than _wfopen: the share mode lets others read, write
// and delete beside us, the handle is not inherited (no security
// attributes), and only a disk file (not a device or a pipe) is accepted.
Stare o_deschide(const std::string& path, const char* mode, FILE** f) {
  *f = nullptr;
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  bool plus = std::strchr(mode, '+') != nullptr;
  DWORD acces = GENERIC_READ, creare = OPEN_EXISTING;
  int steaguri = plus ? _O_RDWR : _O_RDONLY;
  if (mode[0] == 'w') {
    acces = GENERIC_WRITE;
    creare = CREATE_ALWAYS;
    steaguri = plus ? _O_RDWR : _O_WRONLY;
  } else if (mode[0] == 'a') {
    acces = GENERIC_WRITE;
    creare = OPEN_ALWAYS;
    steaguri = (plus ? _O_RDWR : _O_WRONLY) | _O_APPEND;
  }
  if (plus) acces = GENERIC_READ | GENERIC_WRITE;
  steaguri |= std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT;
  DWORD atribute = FILE_ATTRIBUTE_NORMAL;
  auto creeaza = [&] {
    return CreateFileW(w.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, creare, atribute, nullptr);
  };
  HANDLE h = creeaza();
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    DWORD a = GetFileAttributesW(w.c_str());
    // A folder is no file; that is not worth retrying.
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY))
      return Stare{Fel::ALTA, ERROR_DIRECTORY};
    // CREATE_ALWAYS over a hidden or system file is denied unless it asks
    // for those attributes again; the file written anew keeps them.
    const DWORD ascuns_sistem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (mode[0] == 'w' && a != INVALID_FILE_ATTRIBUTES && (a & ascuns_sistem)) {
      atribute = a & ascuns_sistem;
      h = creeaza();
    }
    // Writing anew over a read-only file replaces it: clear the bit.
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
      if (mode[0] == 'w' && scoate_read_only(w.c_str())) h = creeaza();
      else SetLastError(ERROR_ACCESS_DENIED);
    }
  }
  if (h == INVALID_HANDLE_VALUE) return ultima();
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return Stare{Fel::INTERZIS, ERROR_INVALID_NAME};
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), steaguri);
  if (fd < 0) {
    CloseHandle(h);
    return Stare{Fel::ALTA, 0};
  }
  *f = _fdopen(fd, mode);
  if (!*f) {
    _close(fd);
    return Stare{Fel::ALTA, 0};
  }
  return Stare{};
}

// The runtime keeps the system's code of a failed write in _doserrno.
Stare crt_stare() {
  unsigned long e = _doserrno;
  if (e) return eroare(e);
  return Stare{errno ? fel_errno(errno) : Fel::ALTA, errno};
}

Stare o_scrie(FILE* f, const void* date, size_t n) {
  if (n == 0) return Stare{};
  _doserrno = 0;
  errno = 0;
  if (std::fwrite(date, 1, n, f) == n) return Stare{};
  return crt_stare();
}

Stare o_sync(FILE* f) {
  if (!f) return Stare{Fel::ALTA, ERROR_INVALID_HANDLE};
  _doserrno = 0;
  errno = 0;
  if (std::fflush(f) != 0 || _commit(_fileno(f)) != 0) return crt_stare();
  return Stare{};
}

// A rename, never a copy: MoveFileW may copy a file to another volume and
// delete the original (MOVEFILE_COPY_ALLOWED), which is neither atomic
// nor safe under a crash. Across volumes this fails with
// ERROR_NOT_SAME_DEVICE; the callers that need such a move copy first.
// Written through: a folder cannot be flushed on its own here, and a
// register saved after a move must not reach the disk without it.
BOOL redenumeste_w(const wchar_t* din, const wchar_t* in) {
  return MoveFileExW(din, in, MOVEFILE_WRITE_THROUGH);
}

Stare o_muta(const std::string& from, const std::string& to) {
  std::wstring din, in;
  Stare s = cale_w(from, din);
  if (s) s = cale_w(to, in);
  if (!s) return s;
  bool doar_litere = doar_majuscule(din.c_str(), in.c_str());
  if (redenumeste_w(din.c_str(), in.c_str())) {
    // Wine on a case-sensitive disk reports success yet keeps the old case.
    if (!doar_litere || nume_pe_disc(in.c_str()) == ultimul_nume(in.c_str())) return Stare{};
  } else {
    DWORD e = GetLastError();
    if (!doar_litere || e != ERROR_ALREADY_EXISTS || !acelasi_fisier(din.c_str(), in.c_str()))
      return eroare(e);
  }
  // A change of letter case only, which the system would not do in one
  // move: go through a free temporary name.
  std::wstring t;
  s = cale_w(from + ".olvi-redenumire", t);
  if (!s) return s;
  if (!redenumeste_w(din.c_str(), t.c_str())) return ultima();
  if (redenumeste_w(t.c_str(), in.c_str())) return Stare{};
  Stare e = ultima();
  redenumeste_w(t.c_str(), din.c_str());
  return e;
}

// Targets a failed copy made and then could not delete (a scanner already
// held the new file): ours, so the retry that follows takes the name again
// instead of failing on it as an existing file, and never leaves it.
std::mutex RAMASE_M;
std::set<std::wstring> RAMASE;

Stare o_copiaza(const std::string& from, const std::string& to) {
  std::wstring din, in;
  Stare s = cale_w(from, din);
  if (s) s = cale_w(to, in);
  if (!s) return s;
  {
    std::lock_guard<std::mutex> l(RAMASE_M);
    if (RAMASE.count(in)) {
      if (!DeleteFileW(in.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return ultima();
      RAMASE.erase(in);
    }
  }
  bool era = GetFileAttributesW(in.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (CopyFileW(din.c_str(), in.c_str(), TRUE)) {
    // The copy takes the original's attributes; a read-only copy could not
    // be replaced or deleted by the program later.
    scoate_read_only(in.c_str());
    return Stare{};
  }
  DWORD e = GetLastError();
  // Whatever a failed copy left at a name that was free before (a full
  // disk) is a partial file of ours; an entry that was there stays.
  if (!era && e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS && !DeleteFileW(in.c_str()) &&
      GetLastError() != ERROR_FILE_NOT_FOUND) {
    std::lock_guard<std::mutex> l(RAMASE_M);
    RAMASE.insert(in);
  }
  return eroare(e);
}

Stare o_inlocuieste(const std::string& tmp, const std::string& target) {
  std::wstring din, in;
  Stare s = cale_w(tmp, din);
  if (s) s = cale_w(target, in);
  if (!s) return s;
  const DWORD steaguri = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExW(din.c_str(), in.c_str(), steaguri)) return Stare{};
  DWORD e = GetLastError();
  DWORD vechi = e == ERROR_ACCESS_DENIED ? scoate_read_only(in.c_str()) : 0;
  if (vechi) {
    if (MoveFileExW(din.c_str(), in.c_str(), steaguri)) return Stare{};
    e = GetLastError();
    // The old file stays: with the attribute it had.
    SetFileAttributesW(in.c_str(), vechi);
  }
  return eroare(e);
}

Stare o_sterge_fisier(const std::string& path) {
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  DWORD a = GetFileAttributesW(w.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return ultima();
  if (a & FILE_ATTRIBUTE_DIRECTORY) return Stare{Fel::ALTA, ERROR_DIRECTORY};
  DWORD vechi = scoate_read_only(w.c_str());
  if (DeleteFileW(w.c_str())) return Stare{};
  Stare e = ultima();
  if (vechi) SetFileAttributesW(w.c_str(), vechi);
  return e;
}

Stare o_sterge_folder(const std::string& path) {
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  if (RemoveDirectoryW(w.c_str())) return Stare{};
  DWORD e = GetLastError();
  if (e != ERROR_ACCESS_DENIED) return eroare(e);
  DWORD vechi = scoate_read_only(w.c_str());
  if (vechi && RemoveDirectoryW(w.c_str())) return Stare{};
  Stare r = vechi ? ultima() : eroare(e);
  if (vechi) SetFileAttributesW(w.c_str(), vechi);
  return r;
}

Stare o_info(const std::string& path, int64_t* marime, int64_t* modificat) {
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, &d)) return ultima();
  if (marime) {
    *marime = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                  ? 0 : joaca(d.nFileSizeHigh, d.nFileSizeLow);
  }
  if (modificat) *modificat = filetime(d.ftLastWriteTime);
  return Stare{};
}

// The find data carries sizes and times anyway: `doar_nume` saves nothing.
Stare o_listeaza(const std::string& folder,
                 const std::function<bool(const IntrareOS&)>& fiecare, bool) {
  std::wstring tipar;
  Stare s = cale_w(folder, tipar);
  if (!s) return s;
  tipar += tipar.back() == L'\\' ? L"*" : L"\\*";
  WIN32_FIND_DATAW d;
  Cautare c(FindFirstFileW(tipar.c_str(), &d));
  if (c.get() == INVALID_HANDLE_VALUE) {
    // An empty drive root has not even "." to list.
    DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND) {
      std::wstring f = tipar.substr(0, tipar.size() - 1);
      DWORD a = GetFileAttributesW(f.c_str());
      if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return Stare{};
    }
    return eroare(e);
  }
  do {
    if (!std::wcscmp(d.cFileName, L".") || !std::wcscmp(d.cFileName, L"..")) continue;
    IntrareOS o;
    // A junction, a mount point, a symbolic link to a folder: marked, never
    // walked into. Cloud placeholders are reparse points of other tags.
    o.legatura = legatura_de_folder(d.dwFileAttributes, d.dwReserved0) != 0;
    // A name that cannot be converted is listed as unreadable, not left out.
    o.nume = utf8(d.cFileName);
    o.necitibil = o.nume.empty();
    o.folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    o.ascuns = (d.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    o.sistem = (d.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    o.nor = !o.folder && (d.dwFileAttributes & ATRIBUTE_NOR) != 0;
    o.marime = joaca(d.nFileSizeHigh, d.nFileSizeLow);
    o.modificat = filetime(d.ftLastWriteTime);
    if (!fiecare(o)) return Stare{};
  } while (FindNextFileW(c.get(), &d));
  // A listing cut short (a share gone mid-way) is not a whole one: a copy
  // would miss what follows, a numbering would take positions held there.
  DWORD e = GetLastError();
  if (e != ERROR_NO_MORE_FILES) return eroare(e);
  return Stare{};
}

// The port of the loop's listener, for the stop to wake it (0: none yet).
std::atomic<int> PORT_ASCULTAT{0};

// Programs the shell starts (the browser) must not inherit a socket, or
// the port would stay taken after OLVI ends.
void nemostenit(SOCKET s) {
  SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
}

SOCKET soclu_nou() {
  SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET && WSAGetLastError() == WSAEINVAL)
    s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);  // before Windows 7 SP1
  if (s != INVALID_SOCKET) nemostenit(s);
  return s;
}

// No other process may bind the port beside us (SO_EXCLUSIVEADDRUSE). Such
// a socket cannot bind while the previous run's closed connections are
// still winding down; the single-instance lock has already told that no
// copy runs, so then the port is taken without the option: Windows still
// refuses it to any listener of another program, and to anyone while it
// is taken.
Stare o_asculta(int port, int backlog, sock_t* rez) {
  *rez = SOCK_NUL;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port & 0xFFFF));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int exclusiv = 1; exclusiv >= 0; exclusiv--) {
    SOCKET s = soclu_nou();
    if (s == INVALID_SOCKET) return eroare(static_cast<DWORD>(WSAGetLastError()));
    BOOL da = TRUE;
    if (exclusiv)
      setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&da), sizeof da);
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 && listen(s, backlog) == 0) {
      *rez = static_cast<sock_t>(s);
      // The loop's listener is the first one kept; a port probed and let
      // go again is closed before anything could wake it.
      int nimic = 0;
      PORT_ASCULTAT.compare_exchange_strong(nimic, port);
      return Stare{};
    }
    int e = WSAGetLastError();
    closesocket(s);
    if (!exclusiv || e != WSAEADDRINUSE) return eroare(static_cast<DWORD>(e));
  }
  return Stare{Fel::ALTA, 0};
}

// The C library's read, with the system's code of a failed one: an
// offline cloud provider's or a network's error tells more than errno.
Stare o_citeste(FILE* f, void* date, size_t n, bool linie, size_t* citit) {
  _doserrno = 0;
  Stare s = c_citeste(f, date, n, linie, citit);
  if (!s && _doserrno) return eroare(_doserrno);
  return s;
}

// Nothing to do: moves and replacements are written through, and a folder
// cannot be flushed on its own (FlushFileBuffers takes files and volumes,
// a volume only with rights users lack).
Stare o_sync_folder(const std::string&) { return Stare{}; }
// TransmitFile, overlapped so that a peer that stops reading is given up
// after the socket's send time-out, as a blocking send is: a synchronous
// TransmitFile would wait for it forever, and one connection is served at
// a time. The offset is the OVERLAPPED one; the file pointer the C
// library's stream relies on is put back after a failure, so that the
// caller can go on reading the stream where it stood.
Stare o_trimite_fisier(sock_t sock, FILE* f, int64_t de_la, size_t cat, size_t* trimis) {
  *trimis = 0;
  if (cat == 0) return Stare{};
  SOCKET s = static_cast<SOCKET>(sock);
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  if (h == INVALID_HANDLE_VALUE) return Stare{Fel::ALTA, ERROR_INVALID_HANDLE};
  // At most 2^31 - 2 bytes a call.
  constexpr size_t MAX_TRANSMIT = 0x7FFFFFFE;
  DWORD cerut = static_cast<DWORD>(cat < MAX_TRANSMIT ? cat : MAX_TRANSMIT);
  DWORD timp = 0;
  int lung = sizeof timp;
  if (getsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<char*>(&timp), &lung) != 0) timp = 0;
  LARGE_INTEGER zero{}, pozitie{};
  if (!SetFilePointerEx(h, zero, &pozitie, FILE_CURRENT)) return ultima();
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(static_cast<uint64_t>(de_la) & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(de_la) >> 32);
  o.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!o.hEvent) return ultima();
  DWORD e = 0;
  if (!TransmitFile(s, h, cerut, 0, &o, nullptr, 0)) {
    e = static_cast<DWORD>(WSAGetLastError());
    if (e == WSA_IO_PENDING || e == ERROR_IO_PENDING) {
      e = 0;
      if (WaitForSingleObject(o.hEvent, timp ? timp : INFINITE) != WAIT_OBJECT_0)
        CancelIoEx(reinterpret_cast<HANDLE>(s), &o);
    }
  }
  DWORD n = 0, steaguri = 0;
  // Waits for the end (or the cancel) either way: the OVERLAPPED and the
  // event must outlive the operation.
  if (e == 0 && !WSAGetOverlappedResult(s, &o, &n, TRUE, &steaguri))
    e = static_cast<DWORD>(WSAGetLastError());
  CloseHandle(o.hEvent);
  *trimis = n;
  if (e == WSA_OPERATION_ABORTED || e == ERROR_OPERATION_ABORTED) e = WSAETIMEDOUT;
  if (e && n == 0) SetFilePointerEx(h, pozitie, nullptr, FILE_BEGIN);
  // Bytes sent before a time-out are a partial send, as send's.
  return e && n == 0 ? eroare(e) : Stare{};
}

const TabelOS TABEL_SISTEM = {
    .fa_folder = o_fa_folder,
    .deschide = o_deschide,
    .scrie = o_scrie,
    .sync = o_sync,
    .muta = o_muta,
    .copiaza = o_copiaza,
    .inlocuieste = o_inlocuieste,
    .sterge_fisier = o_sterge_fisier,
    .sterge_folder = o_sterge_folder,
    .info = o_info,
    .listeaza = o_listeaza,
    .asculta = o_asculta,
    .citeste = o_citeste,
    .sync_folder = o_sync_folder,
    .trimite_fisier = o_trimite_fisier,
};

// Busy files, and denied ones (Windows also answers "denied" for a file
// being deleted or held by a scanner), are worth another try; an injected
// failure (code 0) is taken as the real one would be.
bool trecator(const Stare& s) {
  if (s.fel == Fel::OCUPAT) return true;
  return s.fel == Fel::INTERZIS && (s.cod == ERROR_ACCESS_DENIED || s.cod == 0);
}

}  // namespace

const TabelOS& p_tabel_sistem() { return TABEL_SISTEM; }

// The one retry policy for transient failures: opening, moving, replacing,
// copying and deleting go through it (platform/tabel.cpp). Locks are tried
// for about a second, network failures for a few.
Stare reincearca(Stare (*incercare)(void*), void* context) {
  Stare s = incercare(context);
  for (int i = 1;; i++) {
    DWORD pauza = 0;
    if (trecator(s) && i < INCERCARI) pauza = PAS_PAUZA_MS * static_cast<DWORD>(i);
    else if (s.fel == Fel::RETEA && i < INCERCARI_RETEA) pauza = PAS_PAUZA_RETEA_MS * static_cast<DWORD>(i);
    else break;
    Sleep(pauza);
    s = incercare(context);
  }
  return s;
}

// ---- files outside the table ----------------------------------------------------

int p_nume_ca_scris(std::string_view nume) { return !nume_rescris(nume); }

int p_acelasi_nume(std::string_view a, std::string_view b) {
  if (a == b) return 1;
  auto ascii = [](std::string_view t) {
    for (char c : t)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
  };
  // Between two ASCII texts the case table only pairs A-Z with a-z.
  if (ascii(a) && ascii(b)) {
    auto mica = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); i++)
      if (mica(a[i]) != mica(b[i])) return 0;
    return 1;
  }
  std::wstring wa = wide(std::string(a)), wb = wide(std::string(b));
  if (wa.empty() || wb.empty()) return 0;
  // The ordinal comparison without case uses the system's case table, as
  // the file systems do ("ADUSE", "Aduse" and "aduse" are one folder).
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

int p_este_folder(const std::string& path) {
  std::wstring w;
  if (!cale_w(path, w)) return 0;
  DWORD a = GetFileAttributesW(w.c_str());
  // A folder on a share that went away is no missing folder.
  if (a == INVALID_FILE_ATTRIBUTES) noteaza(ultima());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

int os_doar_in_nor(const std::string& path) {
  std::wstring w;
  if (!cale_w(path, w)) return 0;
  DWORD a = GetFileAttributesW(w.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & ATRIBUTE_NOR);
}

std::string p_loc_folder(const std::string& folder) {
  std::wstring w;
  if (!cale_w(folder, w)) return "";
  // cale_w gives "\\?\UNC\server\share\..." for a share and
  // "\\?\C:\..." for a drive, whose type the system knows.
  if (w.compare(0, 8, L"\\\\?\\UNC\\") == 0) return "retea";
  if (w.size() >= 7 && w[5] == L':') {
    std::wstring rad = {w[4], L':', L'\\'};
    // A disconnected mapped drive may keep even its type waiting: a drive
    // that does not say it in time is such a one.
    auto tip = std::make_shared<std::atomic<UINT>>(DRIVE_UNKNOWN);
    if (!p_cu_termen(TERMEN_RETEA_MS, [tip, rad] { *tip = GetDriveTypeW(rad.c_str()); }))
      return "retea";
    if (*tip == DRIVE_REMOTE) return "retea";
  }
  return "";
}

// The text a browser writes for a download; "ZoneId=3" is the internet.
constexpr char ZONA_INTERNET[] = "[ZoneTransfer]\r\nZoneId=3\r\n";

Stare p_marcheaza_din_internet(const std::string& path) {
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  // Only where the volume keeps named streams (NTFS, ReFS): elsewhere
  // "x.pdf:Zone.Identifier" is refused as a name, or, under wine, made as
  // a second file beside the document.
  HANDLE f = CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return ultima();
  DWORD steaguri = 0;
  BOOL are = GetVolumeInformationByHandleW(f, nullptr, 0, nullptr, nullptr, &steaguri, nullptr, 0);
  CloseHandle(f);
  if (!are || !(steaguri & FILE_NAMED_STREAMS)) return Stare{};
  w += L":Zone.Identifier";
  HANDLE h = CreateFileW(w.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ultima();
  DWORD scris = 0;
  BOOL ok = WriteFile(h, ZONA_INTERNET, sizeof ZONA_INTERNET - 1, &scris, nullptr);
  Stare r = ok && scris == sizeof ZONA_INTERNET - 1 ? Stare{} : ultima();
  CloseHandle(h);
  return r;
}

Stare os_doar_citire(const std::string& path) {
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  DWORD a = GetFileAttributesW(w.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return ultima();
  return SetFileAttributesW(w.c_str(), a | FILE_ATTRIBUTE_READONLY) ? Stare{} : ultima();
}

Stare p_atribute_normale(const std::string& path) {
  std::wstring w;
  Stare s = cale_w(path, w);
  if (!s) return s;
  return SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL) ? Stare{} : ultima();
}

// ---- sockets -------------------------------------------------------------

namespace {
SOCKET sk(sock_t s) { return static_cast<SOCKET>(s); }
}  // namespace

const char* p_comanda_porturi_rezervate() {
  return "netsh int ipv4 show excludedportrange protocol=tcp";
}

void p_net_init() {
  WSADATA w;
  WSAStartup(MAKEWORD(2, 2), &w);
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

namespace {
// The console as it was before the program changed it; given back once.
UINT CP_VECHI = 0;
DWORD MOD_VECHI = 0;
bool MOD_SALVAT = false;
std::atomic<bool> REDATA{false};

void reda_consola() {
  if (REDATA.exchange(true)) return;
  if (CP_VECHI) SetConsoleOutputCP(CP_VECHI);
  if (MOD_SALVAT) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), MOD_VECHI);
}

// Closing the console window, Ctrl+C, logging off: the console goes back
// as it was (a cmd.exe window that started us lives on), then the
// system's own handling ends the process.
// The cabinet lock held now: its line is emptied when the console goes,
// so that closing the window is an ordinary end, not one to take over from.
std::atomic<HANDLE> BLOCARE_TINUTA{nullptr};

// What the program does when asked to end (p_la_oprire), and the port its
// loop listens on, which a connection wakes.
std::function<void()> LA_OPRIRE;
std::mutex LA_OPRIRE_M;
std::atomic<bool> OPRIRE_CERUTA{false};
// Windows ends a process about 5 s after the console closes or the session
// ends; the request in progress is given this long to finish.
constexpr DWORD ASTEPTARE_OPRIRE_MS = 4500;
constexpr DWORD PAS_OPRIRE_MS = 50;

void goleste_blocarea() {
  if (HANDLE f = BLOCARE_TINUTA.exchange(nullptr)) {
    LARGE_INTEGER zero{};
    if (SetFilePointerEx(f, zero, nullptr, FILE_BEGIN) && SetEndOfFile(f)) FlushFileBuffers(f);
  }
}

// A connection to our own listener, so that a loop waiting for requests
// sees the stop now rather than at the end of its wait.
void trezeste_bucla() {
  int port = PORT_ASCULTAT.load();
  if (!port) return;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  closesocket(s);
}

// Asks the program to end and waits for it: the process ends from its
// main thread (as after "Iesire", the cabinet lock let go and its line
// emptied) while this thread waits, or, when the request in progress does
// not finish in time, the console is given back and the lock's line
// emptied here, and the system ends the process.
void opreste_si_asteapta() {
  bool primul = !OPRIRE_CERUTA.exchange(true);
  std::function<void()> f;
  {
    std::lock_guard<std::mutex> l(LA_OPRIRE_M);
    f = LA_OPRIRE;
  }
  if (f) {
    // A second event (Ctrl+C, then the window closed) waits as well
    // rather than end the request the first one let finish.
    if (primul) {
      f();
      trezeste_bucla();
    }
    for (DWORD t = 0; t < ASTEPTARE_OPRIRE_MS; t += PAS_OPRIRE_MS) Sleep(PAS_OPRIRE_MS);
  }
  reda_consola();
  goleste_blocarea();
}

// Closing the console window, Ctrl+C, Ctrl+Break: the program ends as
// after "Iesire" (above); then the system's own handling ends the process,
// should it still run. A cmd.exe window that started us gets its console
// back as it was.
BOOL WINAPI la_oprire(DWORD) {
  opreste_si_asteapta();
  return FALSE;
}

// The logoff and the shutdown reach a process that loads user32 only as
// window messages, sent to its top-level windows: a hidden one of our own,
// on a thread of its own that pumps them.
LRESULT CALLBACK sesiune_wnd(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_QUERYENDSESSION) return TRUE;  // the session may end
  if (m == WM_ENDSESSION) {
    if (wp) opreste_si_asteapta();
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

void fir_sesiune() {
  static const wchar_t* const CLASA = L"OLVI_sesiune";
  WNDCLASSW c{};
  c.lpfnWndProc = sesiune_wnd;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = CLASA;
  if (!RegisterClassW(&c)) return;
  // Top-level and never shown: a message-only window gets no broadcast.
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW, CLASA, L"OLVI", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!w) return;
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}
}  // namespace

void p_la_oprire(std::function<void()> f) {
  {
    std::lock_guard<std::mutex> l(LA_OPRIRE_M);
    LA_OPRIRE = std::move(f);
  }
  static const bool pornit = [] {
    try {
      std::thread(fir_sesiune).detach();
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }();
  (void)pornit;
}

void p_consola_init() {
  // A card reader without a card, or a drive that went away, must fail
  // quietly instead of showing a system box that waits for a click.
  UINT mod_erori = SetErrorMode(0);
  SetErrorMode(mod_erori | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  CP_VECHI = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  // QuickEdit: a click in the console starts a selection that blocks every
  // write to it, and so the whole server, until a key is pressed.
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mod = 0;
  if (in && in != INVALID_HANDLE_VALUE && GetConsoleMode(in, &mod)) {
    MOD_VECHI = mod;
    MOD_SALVAT = true;
    SetConsoleMode(in, (mod | ENABLE_EXTENDED_FLAGS) & ~static_cast<DWORD>(ENABLE_QUICK_EDIT_MODE));
  }
  std::atexit(reda_consola);
  SetConsoleCtrlHandler(la_oprire, TRUE);
}

// OleInitialize: the folder picker's new dialog style needs OLE, not only
// COM, on this single-threaded apartment.
void p_com_init() { OleInitialize(nullptr); }
// The process heap gives large blocks back to the system itself.
void p_memorie_init() {}

void p_scrie_consola(const std::string& text) {
  // Binary mode: line feeds go out as they are, so piped output matches the
  // Linux build byte for byte (the console shows a bare LF as a new line).
  static const int binar = _setmode(_fileno(stdout), _O_BINARY);
  (void)binar;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void p_lasa_de_citit() {
  // A console that holds only this process was opened for it (a
  // double-click) and closes with it.
  DWORD procese[2];
  if (GetConsoleWindow() && GetConsoleProcessList(procese, 2) == 1) Sleep(PAUZA_CITIRE_MS);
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

int p_aleator(void* date, size_t n) {
  // The system's preferred generator, as the C runtime's rand_s and
  // every current Windows library use it; one call takes a ULONG count.
  constexpr size_t MAX_PE_APEL = 1u << 30;
  auto* p = static_cast<unsigned char*>(date);
  while (n > 0) {
    ULONG k = static_cast<ULONG>(n < MAX_PE_APEL ? n : MAX_PE_APEL);
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, p, k, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
      return 0;
    p += k;
    n -= k;
  }
  return 1;
}

std::string p_folder_privat() {
  std::string baza;
  PWSTR w = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &w)))
    baza = utf8(w);
  CoTaskMemFree(w);
  if (baza.empty()) baza = p_env("LOCALAPPDATA");
  if (baza.empty()) return "";
  while (!baza.empty() && (baza.back() == '\\' || baza.back() == '/')) baza.pop_back();
  std::string d = baza + "\\OLVI";
  std::wstring dw;
  if (!cale_w(d, dw)) return "";
  // The folder inherits the profile's rights: the user, the system and the
  // administrators, no other account.
  if (!CreateDirectoryW(dw.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return "";
  return d;
}

namespace {
// Move-only owner of a file handle.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { inchide(); }
  HANDLE get() const { return h_; }
  bool inchide() {
    bool ok = h_ == INVALID_HANDLE_VALUE || CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }
 private:
  HANDLE h_;
};
}  // namespace

Stare p_scrie_privat(const std::string& cale, const std::string& text) {
  std::wstring w, nou;
  if (Stare s = cale_w(cale, w); !s) return s;
  if (Stare s = cale_w(cale + ".nou", nou); !s) return s;
  {
    Handle f(CreateFileW(nou.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.get() == INVALID_HANDLE_VALUE) return ultima();
    DWORD scris = 0;
    if (!WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &scris, nullptr) ||
        scris != text.size() || !f.inchide()) {
      Stare e = ultima();
      DeleteFileW(nou.c_str());
      return e;
    }
  }
  if (!MoveFileExW(nou.c_str(), w.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Stare e = ultima();
    DeleteFileW(nou.c_str());
    return e;
  }
  return Stare{};
}

Stare p_citeste_privat(const std::string& cale, std::string& text, size_t cap) {
  text.clear();
  std::wstring w;
  if (Stare s = cale_w(cale, w); !s) return s;
  Handle f(CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (f.get() == INVALID_HANDLE_VALUE) return ultima();
  char b[4096];
  while (text.size() < cap) {
    DWORD k = 0;
    DWORD cat = static_cast<DWORD>(std::min(sizeof b, cap - text.size()));
    if (!ReadFile(f.get(), b, cat, &k, nullptr)) return ultima();
    if (k == 0) break;
    text.append(b, k);
  }
  return Stare{};
}

Stare p_sterge_privat(const std::string& cale) {
  std::wstring w;
  if (Stare s = cale_w(cale, w); !s) return s;
  return DeleteFileW(w.c_str()) ? Stare{} : ultima();
}

// A named mutex per port, in this session's namespace, owned by the main
// thread until the process ends (the system releases it however it ends).
Stare p_singura_copie(int port) {
  std::wstring nume = L"Local\\OLVI-port-" + std::to_wstring(port);
  HANDLE h = CreateMutexW(nullptr, TRUE, nume.c_str());
  if (!h) return ultima();
  if (GetLastError() != ERROR_ALREADY_EXISTS) return Stare{};
  // A copy that is just ending (a double-click right after "Iesire")
  // abandons the mutex within moments.
  DWORD r = WaitForSingleObject(h, ASTEPTARE_COPIE_MS);
  if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED) return Stare{};
  CloseHandle(h);
  return Stare{Fel::EXISTA, ERROR_ALREADY_EXISTS};
}

// ---- the cabinet lock --------------------------------------------------------

namespace {
// The locked byte: far past any text the holder writes, since a range
// locked with LockFileEx cannot be read through other handles.
constexpr DWORD OCTET_BLOCAT_SUS = 0;
constexpr DWORD OCTET_BLOCAT_JOS = 1UL << 30;

HANDLE hb(blocare_t h) { return reinterpret_cast<HANDLE>(h); }

// Seconds since 1970 of a Windows file time.
int64_t secunde_unix(const FILETIME& t) {
  return (filetime(t) - 116444736000000000LL) / 10000000LL;
}
}  // namespace

Stare p_blocheaza(const std::string& cale, blocare_t* h) {
  *h = BLOCARE_NUL;
  std::wstring w;
  if (Stare s = cale_w(cale, w); !s) return s;
  HANDLE f = INVALID_HANDLE_VALUE;
  // Readers (the second program reading who holds the cabinet) share it;
  // a sharing violation is an antivirus or an indexer in passing.
  Stare s = cu_reincercari([&] {
    f = CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return f == INVALID_HANDLE_VALUE ? ultima() : Stare{};
  });
  if (!s) return s;
  SetHandleInformation(f, HANDLE_FLAG_INHERIT, 0);
  *h = reinterpret_cast<blocare_t>(f);
  OVERLAPPED o{};
  o.Offset = OCTET_BLOCAT_JOS;
  o.OffsetHigh = OCTET_BLOCAT_SUS;
  if (LockFileEx(f, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
    BLOCARE_TINUTA = f;
    return {};
  }
  DWORD e = GetLastError();
  if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING || e == ERROR_SHARING_VIOLATION) {
    CloseHandle(f);
    *h = BLOCARE_NUL;
    return Stare{Fel::OCUPAT, static_cast<int>(e)};
  }
  // ERROR_NOT_SUPPORTED, ERROR_INVALID_FUNCTION: a file system that takes
  // no locks (some NAS shares); the caller goes by the text alone.
  return Stare{Fel::ALTA, -1};
}

Stare p_blocare_scrie(blocare_t h, const std::string& text) {
  HANDLE f = hb(h);
  if (h == BLOCARE_NUL) return Stare{Fel::ALTA, 0};
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(f, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(f)) return ultima();
  DWORD scris = 0;
  if (!text.empty() &&
      (!WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &scris, nullptr) ||
       scris != text.size()))
    return ultima();
  if (!FlushFileBuffers(f)) return ultima();
  return {};
}

void p_blocare_elibereaza(blocare_t h, bool goleste) {
  if (h == BLOCARE_NUL) return;
  HANDLE f = hb(h);
  HANDLE tinuta = f;
  BLOCARE_TINUTA.compare_exchange_strong(tinuta, nullptr);
  if (goleste) {
    LARGE_INTEGER zero{};
    if (SetFilePointerEx(f, zero, nullptr, FILE_BEGIN) && SetEndOfFile(f)) FlushFileBuffers(f);
  }
  OVERLAPPED o{};
  o.Offset = OCTET_BLOCAT_JOS;
  o.OffsetHigh = OCTET_BLOCAT_SUS;
  UnlockFileEx(f, 0, 1, 0, &o);
  CloseHandle(f);
}

Stare p_citeste_scurt(const std::string& cale, size_t max, std::string& out) {
  out.clear();
  std::wstring w;
  if (Stare s = cale_w(cale, w); !s) return s;
  HANDLE f = INVALID_HANDLE_VALUE;
  Stare s = cu_reincercari([&] {
    f = CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return f == INVALID_HANDLE_VALUE ? ultima() : Stare{};
  });
  if (!s) return s;
  out.resize(max);
  DWORD citit = 0;
  if (!ReadFile(f, out.data(), static_cast<DWORD>(max), &citit, nullptr)) citit = 0;
  out.resize(citit);
  CloseHandle(f);
  return {};
}

int p_pid() { return static_cast<int>(GetCurrentProcessId()); }

std::string p_calculator() {
  wchar_t n[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD lung = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(n, &lung) || !n[0]) return "?";
  return utf8(n);
}

std::string p_utilizator() {
  wchar_t n[257] = {};
  DWORD lung = 257;
  if (!GetUserNameW(n, &lung) || !n[0]) {
    std::string u = p_env("USERNAME");
    return u.empty() ? "?" : u;
  }
  return utf8(n);
}

int64_t p_pornirea_procesului(int pid) {
  if (pid <= 0) return -1;
  HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!p) {
    // Another account's process may not be opened, but it runs.
    return GetLastError() == ERROR_ACCESS_DENIED ? 0 : -1;
  }
  DWORD cod = 0;
  FILETIME creat{}, iesit{}, nucleu{}, user{};
  int64_t r = 0;
  if (GetExitCodeProcess(p, &cod) && cod != STILL_ACTIVE) {
    r = -1;  // ended; the handle only keeps its record
  } else if (GetProcessTimes(p, &creat, &iesit, &nucleu, &user)) {
    r = secunde_unix(creat);
  }
  CloseHandle(p);
  return r;
}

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

struct Volum {
  UINT tip = DRIVE_UNKNOWN;
  wchar_t eticheta[UNITATI_ETICHETA] = {0};
  ULARGE_INTEGER liber{};
  bool ok = false;
};

void citeste_volum(const wchar_t* rad, Volum& v) {
  FaraCasete fara;
  v.ok = GetVolumeInformationW(rad, v.eticheta, UNITATI_ETICHETA, nullptr, nullptr, nullptr,
                               nullptr, 0) &&
         GetDiskFreeSpaceExW(rad, &v.liber, nullptr, nullptr);
}
}  // namespace

std::vector<Disc> p_discuri() {
  std::vector<Disc> v;
  FaraCasete fara;
  DWORD masca = GetLogicalDrives();
  for (char lit = 'C'; lit <= 'Z'; lit++) {
    if (!(masca & (1u << (lit - 'A')))) continue;
    wchar_t rad[4] = {static_cast<wchar_t>(lit), L':', L'\\', L'\0'};
    Disc d;
    // A disconnected mapped drive can take half a minute to fail, its type
    // included; the type, and a network drive's volume, are asked on a
    // thread of its own, which keeps what it writes. A drive that does not
    // say even its type in time is left out.
    auto vol = std::make_shared<Volum>();
    std::wstring r(rad);
    if (!p_cu_termen(TERMEN_RETEA_MS, [vol, r] {
          FaraCasete fara_aici;
          vol->tip = GetDriveTypeW(r.c_str());
          if (vol->tip == DRIVE_REMOTE) citeste_volum(r.c_str(), *vol);
        }))
      continue;
    switch (vol->tip) {
      case DRIVE_REMOVABLE: d.tip = "USB"; break;
      case DRIVE_FIXED: d.tip = "disc"; break;
      case DRIVE_REMOTE: d.tip = "retea"; break;
      default: continue;  // CD/DVD, RAM disks and the rest
    }
    if (vol->tip != DRIVE_REMOTE) citeste_volum(rad, *vol);
    if (!vol->ok) continue;
    d.lit = lit;
    d.eticheta = utf8_in(vol->eticheta, OCTETI_ETICHETA);
    d.liber = static_cast<int64_t>(vol->liber.QuadPart);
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

// A hidden window of the program's own at the middle of the screen, above
// the others, to own the folder picker and the shell's dialogs: so owned
// they come up in front of the page rather than behind it. It lives only
// for one call, since nothing pumps its messages otherwise.
class Proprietar {
 public:
  Proprietar() {
    static const wchar_t* const CLASA = L"OLVI_proprietar";
    static const bool inregistrata = [] {
      WNDCLASSW c{};
      c.lpfnWndProc = DefWindowProcW;
      c.hInstance = GetModuleHandleW(nullptr);
      c.lpszClassName = CLASA;
      return RegisterClassW(&c) != 0;
    }();
    if (!inregistrata) return;
    RECT r{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    w_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, CLASA, L"OLVI", WS_POPUP,
                         (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, 0, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~Proprietar() {
    if (w_) DestroyWindow(w_);
  }
  Proprietar(const Proprietar&) = delete;
  Proprietar& operator=(const Proprietar&) = delete;
  HWND get() const { return w_; }

 private:
  HWND w_ = nullptr;
};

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

// The processes the shell started for this program (a viewer, the page's
// browser), by id: only their windows are ever brought forward. A viewer
// that hands the document to an instance already running ends at once,
// and that instance's window is left to come forward by itself.
std::mutex PORNITE_M;
std::set<DWORD> PORNITE;

// The shell's default verb (NULL, not "open": a type whose default is
// another verb, as some viewers register, would fail or do something
// else), owned by a window of ours; `cu_dialog` lets the shell show its
// error and "Open with" dialogs. The started program may take the
// foreground.
Stare shell_open(const wchar_t* fisier, const wchar_t* param, int arata, bool cu_dialog) {
  Proprietar prop;
  AllowSetForegroundWindow(ASFW_ANY);
  SHELLEXECUTEINFOW i{};
  i.cbSize = sizeof i;
  i.fMask = SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS | (cu_dialog ? 0 : SEE_MASK_FLAG_NO_UI);
  i.hwnd = prop.get();
  i.lpVerb = nullptr;
  i.lpFile = fisier;
  i.lpParameters = param;
  i.nShow = arata;
  if (!ShellExecuteExW(&i)) return ultima();
  if (i.hProcess) {
    DWORD pid = GetProcessId(i.hProcess);
    CloseHandle(i.hProcess);
    std::lock_guard<std::mutex> l(PORNITE_M);
    if (pid) PORNITE.insert(pid);
  }
  return Stare{};
}

bool pornit_de_noi(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  std::lock_guard<std::mutex> l(PORNITE_M);
  return pid != 0 && PORNITE.count(pid) > 0;
}

// The \\?\ form's prefix taken off again, for the shell, which knows
// nothing of it.
std::wstring fara_prefix(const std::wstring& w) {
  if (w.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + w.substr(8);
  if (w.rfind(L"\\\\?\\", 0) == 0) return w.substr(4);
  return w;
}

// The short (8.3) form of a path, without the \\?\ prefix; empty when the
// system gives none. Where short names are off (a volume's setting, and
// always on exFAT) it is the long path itself.
std::wstring forma_scurta(const std::string& cale) {
  std::wstring lung;
  if (!cale_w(cale, lung)) return L"";
  DWORD n = GetShortPathNameW(lung.c_str(), nullptr, 0);
  if (n == 0) return L"";
  std::wstring scurt(n, L'\0');
  DWORD k = GetShortPathNameW(lung.c_str(), scurt.data(), n);
  if (k == 0 || k >= n) return L"";
  scurt.resize(k);
  return fara_prefix(scurt);
}

// The exact string the shell gets for an entry of `folder` (ending with
// SEP, as asked) whose name on disk is `nume`, or empty when there is none
// the shell can take. The name always goes as it is stored: a short name
// keeps only the first three letters of the extension ("x.msix" is
// X~1.MSI, "a.exe_" is A~1.EXE), and the shell and the program it starts
// must see the type that was checked. Past MAX_PATH the folder goes by its
// short form; a folder opened itself may go wholly by its short form,
// since a folder's type is not in its name.
std::wstring pentru_shell(const std::string& folder, const std::wstring& nume, bool e_folder) {
  std::wstring intreg = wide(folder) + nume;
  if (intreg.size() < MAX_PATH) return intreg;
  std::wstring scurt;
  if (e_folder) {
    scurt = forma_scurta(folder + utf8(nume.c_str()));
  } else if (folder.size() > 1) {
    scurt = forma_scurta(folder.substr(0, folder.size() - 1));
    if (!scurt.empty()) scurt += L"\\" + nume;
  }
  return !scurt.empty() && scurt.size() < MAX_PATH ? scurt : L"";
}

// An http or https address, which the browser opens.
bool adresa_web(const std::string& s) {
  return _strnicmp(s.c_str(), "http://", 7) == 0 || _strnicmp(s.c_str(), "https://", 8) == 0;
}
}  // namespace

std::string p_temp() {
  wchar_t b[UNITATI_TEMP];
  DWORD n = GetTempPathW(UNITATI_TEMP, b);
  if (n == 0 || n > UNITATI_TEMP) return "";
  return utf8_in(b, OCTETI_TEMP);
}

Stare p_deschide(const std::string& cale_data) {
  std::string cale = cale_data.substr(0, cale_data.find('\0'));
  if (adresa_web(cale)) return shell_open(wide(cale).c_str(), nullptr, SW_SHOWNORMAL, true);
  // A folder asked for with a final separator is that folder.
  while (cale.size() > 3 && (cale.back() == '\\' || cale.back() == '/')) cale.pop_back();
  size_t nume = cale.find_last_of("\\/");
  nume = nume == std::string::npos ? 0 : nume + 1;
  // "x.pdf:y.exe" names a stream of x.pdf, which the shell would run; "*"
  // and "?" would make the look-up below a pattern.
  if (cale.find_first_of(":*?", nume) != std::string::npos)
    return Stare{Fel::INTERZIS, ERROR_INVALID_NAME};
  // A device name ("COM1.pdf") would be opened as the device.
  std::wstring w;
  if (Stare s = cale_w(cale, w); !s) return s;
  // The entry as the folder stores it: "X~1.PDF" asked for may be
  // "x.pdfx" or "a.docm" on disk, and the shell opens the long one.
  WIN32_FIND_DATAW d;
  {
    Cautare c(FindFirstFileW(w.c_str(), &d));
    if (c.get() == INVALID_HANDLE_VALUE) {
      DWORD a = GetFileAttributesW(w.c_str());  // a drive's root lists no entry for itself
      if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) {
        Stare e = ultima();
        return p_tip_document(cale) ? e : Stare{Fel::INTERZIS, 0};
      }
      std::wstring rad = wide(cale);
      return shell_open(rad.c_str(), nullptr, SW_SHOWNORMAL, true);
    }
  }
  bool e_folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!e_folder && (!p_tip_document(cale) || !p_tip_document(utf8(d.cFileName))))
    return Stare{Fel::INTERZIS, 0};
  std::wstring sir = pentru_shell(cale.substr(0, nume), d.cFileName, e_folder);
  if (sir.empty() && !e_folder) {
    // Too deep, and the disk keeps no short names (exFAT, or 8.3 names
    // off): the shell would get the long path and fail. A copy under the
    // temporary folder opens instead; the next start deletes it.
    std::string copie = p_copie_de_deschis(cale.substr(0, nume) + utf8(d.cFileName), MAX_PATH - 1);
    if (!copie.empty()) sir = wide(copie);
  }
  if (sir.empty()) return Stare{Fel::PREA_LUNG, ERROR_FILENAME_EXCED_RANGE};
  return shell_open(sir.c_str(), nullptr, SW_SHOWNORMAL, true);
}

Alegere p_alege_folder(const std::string& titlu, const std::string& start,
                       std::string& ales) {
  ales.clear();
  std::wstring t = wide(titlu);
  std::wstring inceput = wide(start);

  Proprietar prop;
  BROWSEINFOW bi{};
  bi.hwndOwner = prop.get();
  bi.lpszTitle = t.c_str();
  bi.ulFlags = ALEGE_STEAGURI;
  bi.lpfn = export_init;
  bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(inceput.c_str());
  LPITEMIDLIST item = SHBrowseForFolderW(&bi);
  if (!item) return Alegere::ANULAT;
  std::wstring cale(UNITATI_ALES, L'\0');
  BOOL are = SHGetPathFromIDListEx(item, cale.data(), UNITATI_ALES, GPFIDL_DEFAULT);
  CoTaskMemFree(item);
  if (!are || !cale[0]) return Alegere::FARA_CALE;
  ales = utf8(cale.c_str());
  return Alegere::ALES;
}

int p_deschide_aplicatie(const std::string& url) {
  std::wstring arg = wide("--app=" + url + " --start-maximized");
  // No dialog: when Edge is missing the caller falls back to the default
  // browser.
  return shell_open(L"msedge.exe", arg.c_str(), SW_SHOWMAXIMIZED, false) ? 1 : 0;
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

// A document's window: visible, of a process the shell started for this
// program, with a title that holds the fragment. A title alone proves
// nothing: "a" is in most windows' titles, the user's own among them.
BOOL CALLBACK cauta_fereastra_cb(HWND w, LPARAM p) {
  auto* c = reinterpret_cast<CautaFereastra*>(p);
  if (!IsWindowVisible(w) || !pornit_de_noi(w)) return TRUE;
  wchar_t titlu[UNITATI_TITLU];
  if (GetWindowTextW(w, titlu, UNITATI_TITLU) <= 0) return TRUE;
  if (!std::wcsstr(titlu, c->fragment)) return TRUE;
  c->gasit = w;
  return FALSE;
}

// Windows lets only the foreground thread hand the foreground on; sharing
// its input state gets round that where it can. No synthetic key is sent:
// one would land in whatever program the user is typing into. Where the
// system still refuses, the window flashes in the taskbar instead. The
// window belongs to another process, which may hang: asynchronous calls
// only.
void fereastra_in_fata(HWND w) {
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  if (IsIconic(w)) ShowWindowAsync(w, SW_RESTORE);
  DWORD eu = GetCurrentThreadId();
  HWND fata = GetForegroundWindow();
  DWORD el = fata ? GetWindowThreadProcessId(fata, nullptr) : 0;
  bool legat = el != 0 && el != eu && AttachThreadInput(eu, el, TRUE);
  SetForegroundWindow(w);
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
  if (w) ShowWindowAsync(hw(w), SW_SHOWMAXIMIZED);
}

void p_in_fata(fereastra_t w) {
  if (w) fereastra_in_fata(hw(w));
}
