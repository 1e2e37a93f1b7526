// Linux (POSIX) implementation of the platform seam.
//
// Order: path checks, files, folder enumeration, sockets, process and
// console, disks, shell and desktop.
#include "platform/platform.h"
#include "platform/intern.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

const char SEP = '/';

namespace {

// Windows file time of the Unix epoch, and ticks per second.
constexpr int64_t EPOCA_FILETIME = 116444736000000000LL;
constexpr int64_t TICKS_PE_SECUNDA = 10000000LL;
// The Windows path buffers hold 1024 UTF-16 units with the terminator.
constexpr size_t MAX_UNITATI_UTF16 = 1023;

// UTF-16 units the UTF-8 text needs, as MultiByteToWideChar would count
// them (an invalid byte becomes one replacement unit).
size_t unitati_utf16(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    n += len == 4 ? 2 : 1;
    i += len;
  }
  return n;
}

// Paths the Windows build could not convert fail here too.
bool cale_buna(const std::string& p) {
  return !p.empty() && unitati_utf16(p) <= MAX_UNITATI_UTF16;
}

int64_t filetime(const struct timespec& t) {
  return EPOCA_FILETIME + static_cast<int64_t>(t.tv_sec) * TICKS_PE_SECUNDA +
         t.tv_nsec / 100;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { int f = fd_; fd_ = -1; return f; }
 private:
  int fd_;
};

struct InchideDir {
  void operator()(DIR* d) const { if (d) closedir(d); }
};

// Spawns argv without a shell; -1 when it cannot start. With `iesire`
// the child's standard output is captured.
pid_t porneste(const std::vector<std::string>& args, int* iesire) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  int tub[2] = {-1, -1};
  if (iesire) {
    if (pipe2(tub, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_adddup2(&fa, tub[1], 1);
  }
  pid_t pid = -1;
  int r = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (iesire) {
    ::close(tub[1]);
    if (r != 0) { ::close(tub[0]); return -1; }
    *iesire = tub[0];
  }
  return r == 0 ? pid : -1;
}

int asteapta_copil(pid_t pid) {
  int st = 0;
  while (waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Splits a setting such as OLVI_DESCHIDE="prog --flag" into words.
std::vector<std::string> cuvinte(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  std::string w;
  while (in >> w) v.push_back(w);
  return v;
}

bool pe_path(const std::string& prog) {
  std::string path = p_env("PATH");
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find(':', i);
    if (j == std::string::npos) j = path.size();
    std::string d = path.substr(i, j - i);
    if (!d.empty() && access((d + "/" + prog).c_str(), X_OK) == 0) return true;
    i = j + 1;
  }
  return false;
}

}  // namespace

// ---- files ---------------------------------------------------------------
//
// One attempt each, straight to the system: the table's entries. The public
// calls (platform/tabel.cpp) stand on them.

namespace {

Stare errno_stare() { return Stare{fel_errno(errno), errno}; }

Stare prea_lung() { return Stare{Fel::PREA_LUNG, ENAMETOOLONG}; }

Stare o_fa_folder(const std::string& path) {
  if (!cale_buna(path)) return prea_lung();
  if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return {};
  return errno_stare();
}

Stare o_deschide(const std::string& path, const char* mode, FILE** f) {
  *f = nullptr;
  if (!cale_buna(path)) return prea_lung();
  struct stat st;
  // Folders open on Linux but not on Windows, and opening a FIFO or a
  // device would block or misbehave: only regular files are files here.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return Stare{Fel::ALTA, EISDIR};
    return Stare{Fel::INTERZIS, EINVAL};
  }
  // "e": close on exec, so that programs started later do not hold it.
  std::string m = std::string(mode) + "e";
  *f = std::fopen(path.c_str(), m.c_str());
  return *f ? Stare{} : errno_stare();
}

Stare o_scrie(FILE* f, const void* date, size_t n) {
  if (n == 0) return {};
  errno = 0;
  if (std::fwrite(date, 1, n, f) == n) return {};
  return errno ? errno_stare() : Stare{Fel::ALTA, 0};
}

Stare o_sync(FILE* f) {
  if (!f) return Stare{Fel::ALTA, EBADF};
  if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) return errno_stare();
  return {};
}

Stare o_muta(const std::string& from, const std::string& to) {
  if (!cale_buna(from) || !cale_buna(to)) return prea_lung();
  if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
              1u /* RENAME_NOREPLACE */) == 0)
    return {};
  return errno_stare();
}

Stare o_copiaza(const std::string& from, const std::string& to) {
  if (!cale_buna(from) || !cale_buna(to)) return prea_lung();
  // O_NONBLOCK: opening a FIFO must not hang the copy; only regular files
  // are copied.
  Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) return errno_stare();
  struct stat st;
  if (fstat(in.get(), &st) != 0) return errno_stare();
  if (!S_ISREG(st.st_mode)) return Stare{Fel::INTERZIS, EINVAL};
  fcntl(in.get(), F_SETFL, fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
  Fd out(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (out.get() < 0) return errno_stare();
  Stare rez;
  off_t ramas = st.st_size;
  while (ramas > 0) {
    ssize_t n = copy_file_range(in.get(), nullptr, out.get(), nullptr,
                                static_cast<size_t>(ramas), 0);
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL)) {
      // Plain copy where the kernel cannot do it for us.
      static thread_local std::vector<char> buf(1 << 20);
      ssize_t r = read(in.get(), buf.data(), buf.size());
      if (r < 0) rez = errno_stare();
      if (r <= 0) break;
      for (ssize_t w = 0; w < r && rez;) {
        ssize_t k = write(out.get(), buf.data() + w, r - w);
        if (k <= 0) rez = k < 0 ? errno_stare() : Stare{Fel::ALTA, 0};
        else w += k;
      }
      if (!rez) break;
      ramas -= r;
      continue;
    }
    if (n < 0) rez = errno_stare();
    if (n <= 0) break;
    ramas -= n;
  }
  if (rez) {
    struct timespec t[2] = {st.st_atim, st.st_mtim};
    futimens(out.get(), t);
  }
  if (::close(out.release()) != 0 && rez) rez = errno_stare();
  if (!rez) unlink(to.c_str());
  return rez;
}

Stare o_inlocuieste(const std::string& tmp, const std::string& target) {
  if (!cale_buna(tmp) || !cale_buna(target)) return prea_lung();
  if (rename(tmp.c_str(), target.c_str()) != 0) return errno_stare();
  return {};
}

Stare o_sync_folder(const std::string& folder) {
  if (!cale_buna(folder)) return prea_lung();
  Fd d(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.get() < 0) return errno_stare();
  return fsync(d.get()) == 0 ? Stare{} : errno_stare();
}

Stare o_sterge_fisier(const std::string& path) {
  if (!cale_buna(path)) return prea_lung();
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno_stare();
  if (S_ISDIR(st.st_mode)) return Stare{Fel::ALTA, EISDIR};
  return unlink(path.c_str()) == 0 ? Stare{} : errno_stare();
}

Stare o_sterge_folder(const std::string& path) {
  if (!cale_buna(path)) return prea_lung();
  return rmdir(path.c_str()) == 0 ? Stare{} : errno_stare();
}

Stare o_info(const std::string& path, int64_t* marime, int64_t* modificat) {
  if (!cale_buna(path)) return prea_lung();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno_stare();
  if (marime) *marime = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  if (modificat) *modificat = filetime(st.st_mtim);
  return {};
}

Stare o_listeaza(const std::string& folder,
                 const std::function<bool(const IntrareOS&)>& fiecare, bool doar_nume) {
  if (!cale_buna(folder)) return prea_lung();
  std::unique_ptr<DIR, InchideDir> d(opendir(folder.c_str()));
  if (!d) return errno_stare();
  int fd = dirfd(d.get());
  for (;;) {
    // readdir tells an error from the end only through errno.
    errno = 0;
    struct dirent* e = readdir(d.get());
    if (!e) {
      // A listing cut short is not a whole one: a copy would miss what
      // follows, a numbering would take positions held there.
      if (errno != 0) return errno_stare();
      break;
    }
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    IntrareOS o;
    // A name that is no UTF-8 is listed as unreadable, as on Windows one
    // that cannot be converted is: the program's paths are UTF-8.
    o.nume = e->d_name;
    if (!utf8_valid(o.nume)) {
      o.nume.clear();
      o.necitibil = true;
    }
    o.ascuns = e->d_name[0] == '.';
    // The listing's own kind, where it tells one: a DT_DIR is a folder and
    // no link (a link is DT_LNK), a DT_REG a file. Links and file systems
    // that tell no kind are looked up as always.
    if (doar_nume && (e->d_type == DT_DIR || e->d_type == DT_REG)) {
      o.folder = e->d_type == DT_DIR;
      o.fara_info = true;
      if (!fiecare(o)) break;
      continue;
    }
    struct stat st;
    if (fstatat(fd, e->d_name, &st, 0) == 0) {
      o.folder = S_ISDIR(st.st_mode);
      o.marime = o.folder ? 0 : static_cast<int64_t>(st.st_size);
      o.modificat = filetime(st.st_mtim);
    } else {
      o.folder = e->d_type == DT_DIR;
    }
    // A link to a folder is marked, never walked into (a loop would never
    // end); one to a file is read as the file. An entry the listing calls
    // a folder is one, never a link (DT_LNK).
    struct stat ls;
    o.legatura = o.folder && e->d_type != DT_DIR &&
                 fstatat(fd, e->d_name, &ls, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(ls.st_mode);
    if (!fiecare(o)) break;
  }
  return {};
}

Stare o_asculta(int port, int backlog, sock_t* rez) {
  *rez = SOCK_NUL;
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return errno_stare();
  // On Linux SO_REUSEADDR still refuses a second listener on the port, but
  // lets a restarted copy bind while old connections sit in TIME_WAIT.
  int un = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(s, backlog) != 0) {
    Stare e = errno_stare();
    ::close(s);
    return e;
  }
  *rez = s;
  return {};
}

// sendfile has no MSG_NOSIGNAL: a peer gone would raise SIGPIPE and end
// the process. The signal is held back on this thread for the call, and
// one it raised is taken before the mask is put back.
Stare o_trimite_fisier(sock_t s, FILE* f, int64_t de_la, size_t cat, size_t* trimis) {
  *trimis = 0;
  if (cat == 0) return {};
  sigset_t pipa, vechi;
  sigemptyset(&pipa);
  sigaddset(&pipa, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipa, &vechi);
  off_t poz = static_cast<off_t>(de_la);
  ssize_t n;
  do n = sendfile(static_cast<int>(s), fileno(f), &poz, cat); while (n < 0 && errno == EINTR);
  int e = n < 0 ? errno : 0;
  if (n > 0) *trimis = static_cast<size_t>(n);
  if (e == EPIPE && !sigismember(&vechi, SIGPIPE)) {
    timespec nimic{0, 0};
    sigtimedwait(&pipa, nullptr, &nimic);
  }
  pthread_sigmask(SIG_SETMASK, &vechi, nullptr);
  return e ? Stare{fel_errno(e), e} : Stare{};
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
    .citeste = c_citeste,
    .sync_folder = o_sync_folder,
    .trimite_fisier = o_trimite_fisier,
};

}  // namespace

const TabelOS& p_tabel_sistem() { return TABEL_SISTEM; }

// No transient locks to wait out here: one attempt.
Stare reincearca(Stare (*incercare)(void*), void* context) { return incercare(context); }

// Linux takes every name as written, and tells names apart by their bytes.
int p_nume_ca_scris(std::string_view) { return 1; }

int p_acelasi_nume(std::string_view a, std::string_view b) { return a == b; }

int p_este_folder(const std::string& path) {
  struct stat st;
  return cale_buna(path) && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Stare p_atribute_normale(const std::string&) { return {}; }

Stare p_marcheaza_din_internet(const std::string&) { return {}; }

// ---- sockets -------------------------------------------------------------

void p_net_init() {}

// Linux refuses a bind with EACCES only below 1024 (no reserved ranges).
const char* p_comanda_porturi_rezervate() { return nullptr; }

sock_t p_accepta(sock_t l) {
  int s = accept4(static_cast<int>(l), nullptr, nullptr, SOCK_CLOEXEC);
  return s < 0 ? SOCK_NUL : s;
}

int p_asteapta(const std::vector<sock_t>& s, int secunde, std::vector<char>& gata) {
  std::vector<pollfd> p(s.size());
  for (size_t i = 0; i < s.size(); i++) p[i] = {static_cast<int>(s[i]), POLLIN, 0};
  gata.assign(s.size(), 0);
  int n = poll(p.data(), p.size(), secunde * 1000);
  if (n <= 0) return 0;
  int k = 0;
  for (size_t i = 0; i < s.size(); i++) {
    if (p[i].revents & (POLLIN | POLLHUP | POLLERR)) { gata[i] = 1; k++; }
  }
  return k;
}

void p_timeouts(sock_t s, int ms) {
  timeval t{ms / 1000, (ms % 1000) * 1000};
  setsockopt(static_cast<int>(s), SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  setsockopt(static_cast<int>(s), SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

void p_buffer_primire(sock_t s, int octeti) {
  setsockopt(static_cast<int>(s), SOL_SOCKET, SO_RCVBUF, &octeti, sizeof octeti);
}

int p_recv(sock_t s, char* buf, int len) {
  ssize_t n;
  do n = recv(static_cast<int>(s), buf, len, 0); while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}

int p_send(sock_t s, const char* buf, int len) {
  ssize_t n;
  do n = send(static_cast<int>(s), buf, len, MSG_NOSIGNAL); while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}

void p_inchide(sock_t s) { if (s != SOCK_NUL) ::close(static_cast<int>(s)); }

// ---- process, console, time ----------------------------------------------

std::string p_exe() {
  std::vector<char> b(4096);
  ssize_t n = readlink("/proc/self/exe", b.data(), b.size() - 1);
  return n > 0 ? std::string(b.data(), n) : std::string(".");
}

std::vector<std::string> p_argumente(int argc, char** argv) {
  std::vector<std::string> v;
  for (int i = 1; i < argc; i++) v.push_back(argv[i]);
  return v;
}

void p_consola_init() {}
void p_la_oprire(std::function<void()>) {}
void p_com_init() {}

void p_scrie_consola(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string p_env(const char* nume) {
  const char* v = std::getenv(nume);
  return v ? v : "";
}

void p_ora_locala(std::time_t t, std::tm* out) { localtime_r(&t, out); }

void p_lasa_de_citit() {}

int p_aleator(void* date, size_t n) {
  auto* p = static_cast<unsigned char*>(date);
  while (n > 0) {
    ssize_t k = getrandom(p, n, 0);
    if (k < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return 1;
}

namespace {
// A folder only this user may enter: a real folder (not a link), owned by
// the user, with no rights for the group or others.
bool folder_privat(const std::string& d) {
  struct stat st;
  return lstat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

std::string fara_bara_finala(std::string d) {
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}
}  // namespace

std::string p_folder_privat() {
  std::string run = fara_bara_finala(p_env("XDG_RUNTIME_DIR"));
  if (!run.empty() && run[0] == '/' && folder_privat(run)) return run;
  std::string cache = fara_bara_finala(p_env("XDG_CACHE_HOME"));
  if (cache.empty() || cache[0] != '/') {
    std::string home = fara_bara_finala(p_env("HOME"));
    if (home.empty() || home[0] != '/') return "";
    cache = home + "/.cache";
  }
  mkdir(cache.c_str(), 0700);  // usually there already
  std::string d = cache + "/olvi";
  if (mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) return "";
  struct stat st;
  // Our own folder made looser by hand is made private again.
  if (lstat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
      (st.st_mode & 077) != 0)
    chmod(d.c_str(), 0700);
  return folder_privat(d) ? d : "";
}

Stare p_scrie_privat(const std::string& cale, const std::string& text) {
  std::string nou = cale + ".nou";
  Fd f(open(nou.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (f.get() < 0) return Stare{fel_errno(errno), errno};
  // A file left by an earlier run keeps its mode through O_TRUNC.
  if (fchmod(f.get(), 0600) != 0) return Stare{fel_errno(errno), errno};
  for (size_t scris = 0; scris < text.size();) {
    ssize_t k = write(f.get(), text.data() + scris, text.size() - scris);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      Stare e{fel_errno(errno), errno};
      unlink(nou.c_str());
      return e;
    }
    scris += static_cast<size_t>(k);
  }
  if (::close(f.release()) != 0 || rename(nou.c_str(), cale.c_str()) != 0) {
    Stare e{fel_errno(errno), errno};
    unlink(nou.c_str());
    return e;
  }
  return {};
}

Stare p_citeste_privat(const std::string& cale, std::string& text, size_t cap) {
  text.clear();
  Fd f(open(cale.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (f.get() < 0) return Stare{fel_errno(errno), errno};
  char b[4096];
  while (text.size() < cap) {
    ssize_t k = read(f.get(), b, std::min(sizeof b, cap - text.size()));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return Stare{fel_errno(errno), errno};
    if (k == 0) break;
    text.append(b, static_cast<size_t>(k));
  }
  return {};
}

Stare p_sterge_privat(const std::string& cale) {
  if (unlink(cale.c_str()) != 0) return Stare{fel_errno(errno), errno};
  return {};
}

namespace {
// A copy that is just ending releases its lock within this time.
constexpr int ASTEPTARE_COPIE_MS = 1000;
constexpr int PAS_COPIE_MS = 50;
}  // namespace

// A Unix socket in the abstract namespace, named after the user and the
// port: no file to leave behind, and the kernel lets the name go when the
// process ends, however it ends.
Stare p_singura_copie(int port) {
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return Stare{fel_errno(errno), errno};
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::string nume = "olvi-" + std::to_string(getuid()) + "-" + std::to_string(port);
  std::memcpy(a.sun_path + 1, nume.data(), nume.size());
  socklen_t lung = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nume.size());
  for (int t = 0;; t += PAS_COPIE_MS) {
    if (bind(s, reinterpret_cast<sockaddr*>(&a), lung) == 0) return {};  // kept to the end
    if (errno != EADDRINUSE || t >= ASTEPTARE_COPIE_MS) break;
    usleep(PAS_COPIE_MS * 1000);
  }
  Stare e{errno == EADDRINUSE ? Fel::EXISTA : fel_errno(errno), errno};
  ::close(s);
  return e;
}

// ---- the cabinet lock --------------------------------------------------------

namespace {
// The locked byte: far past any text the holder writes, as on Windows,
// where a locked range cannot be read by others.
constexpr off_t OCTET_BLOCAT = 1LL << 30;

// The lock held now: its line is emptied when the terminal closes or the
// program is interrupted, so that such an end is not one to take over from.
volatile sig_atomic_t BLOCARE_TINUTA = -1;

void la_semnal(int sig) {
  int fd = BLOCARE_TINUTA;
  if (fd >= 0) ftruncate(fd, 0);
  signal(sig, SIG_DFL);
  raise(sig);
}

void goleste_la_oprire(int fd) {
  BLOCARE_TINUTA = fd;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction a{};
    a.sa_handler = la_semnal;
    sigemptyset(&a.sa_mask);
    sigaction(sig, &a, nullptr);
  }
}

int lacat(int fd, short tip) {
  struct flock l{};
  l.l_type = tip;
  l.l_whence = SEEK_SET;
  l.l_start = OCTET_BLOCAT;
  l.l_len = 1;
  // An open-file-description lock: closing another descriptor of the same
  // file (a reader in this process) does not let it go, as a classic
  // POSIX lock would.
  return fcntl(fd, F_OFD_SETLK, &l);
}
}  // namespace

Stare p_blocheaza(const std::string& cale, blocare_t* h) {
  *h = BLOCARE_NUL;
  if (!cale_buna(cale)) return Stare{Fel::PREA_LUNG, 0};
  int fd = ::open(cale.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Stare{fel_errno(errno), errno};
  *h = fd;
  if (lacat(fd, F_WRLCK) == 0) {
    goleste_la_oprire(fd);
    return {};
  }
  int e = errno;
  if (e == EAGAIN || e == EACCES) {
    ::close(fd);
    *h = BLOCARE_NUL;
    return Stare{Fel::OCUPAT, e};
  }
  // ENOLCK, EINVAL, EOPNOTSUPP: a file system without locks (some network
  // and FUSE mounts); the caller goes by the text alone.
  return Stare{Fel::ALTA, -1};
}

Stare p_blocare_scrie(blocare_t h, const std::string& text) {
  int fd = static_cast<int>(h);
  if (fd < 0) return Stare{Fel::ALTA, 0};
  if (ftruncate(fd, 0) != 0) return Stare{fel_errno(errno), errno};
  size_t scris = 0;
  while (scris < text.size()) {
    ssize_t n = pwrite(fd, text.data() + scris, text.size() - scris, static_cast<off_t>(scris));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Stare{fel_errno(errno), errno};
    scris += static_cast<size_t>(n);
  }
  if (fdatasync(fd) != 0) return Stare{fel_errno(errno), errno};
  return {};
}

void p_blocare_elibereaza(blocare_t h, bool goleste) {
  int fd = static_cast<int>(h);
  if (fd < 0) return;
  if (BLOCARE_TINUTA == fd) BLOCARE_TINUTA = -1;
  if (goleste && ftruncate(fd, 0) == 0) fdatasync(fd);
  lacat(fd, F_UNLCK);
  ::close(fd);
}

Stare p_citeste_scurt(const std::string& cale, size_t max, std::string& out) {
  out.clear();
  if (!cale_buna(cale)) return Stare{Fel::PREA_LUNG, 0};
  int fd = ::open(cale.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Stare{fel_errno(errno), errno};
  out.resize(max);
  size_t citit = 0;
  while (citit < max) {
    ssize_t n = ::read(fd, out.data() + citit, max - citit);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    citit += static_cast<size_t>(n);
  }
  out.resize(citit);
  ::close(fd);
  return {};
}

int p_pid() { return static_cast<int>(getpid()); }

std::string p_calculator() {
  char n[256] = {};
  if (gethostname(n, sizeof n - 1) != 0 || !n[0]) return "?";
  return n;
}

std::string p_utilizator() {
  if (passwd* p = getpwuid(getuid()); p && p->pw_name && p->pw_name[0]) return p->pw_name;
  std::string u = p_env("USER");
  return u.empty() ? std::to_string(getuid()) : u;
}

int64_t p_pornirea_procesului(int pid) {
  if (pid <= 0) return -1;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string linie;
  if (!std::getline(f, linie)) return kill(pid, 0) == 0 || errno == EPERM ? 0 : -1;
  // The name in parentheses may hold blanks and ")": read past the last.
  size_t p = linie.rfind(')');
  if (p == std::string::npos) return 0;
  std::istringstream rest(linie.substr(p + 1));
  std::string camp, stare;
  rest >> stare;
  if (stare == "Z" || stare == "X") return -1;  // ended, not yet reaped
  // Fields after the state: ppid pgrp session tty tpgid flags minflt
  // cminflt majflt cmajflt utime stime cutime cstime priority nice
  // threads itrealvalue, then starttime (clock ticks since boot).
  for (int i = 0; i < 18 && rest >> camp; i++) {
  }
  unsigned long long ticks = 0;
  if (!(rest >> ticks)) return 0;
  std::ifstream s("/proc/stat");
  for (std::string l; std::getline(s, l);) {
    if (l.rfind("btime ", 0) == 0) {
      long long boot = std::atoll(l.c_str() + 6);
      long hz = sysconf(_SC_CLK_TCK);
      return boot + static_cast<int64_t>(ticks / static_cast<unsigned long long>(hz > 0 ? hz : 100));
    }
  }
  return 0;
}

// ---- disks -----------------------------------------------------------------

namespace {

struct Montare {
  std::string dev, punct, fs;
  bool rw;
};

// /proc/mounts escapes blanks as octal.
std::string fara_escape(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\\' && i + 3 < s.size() + 0 && isdigit(s[i + 1])) {
      r += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      r += s[i];
    }
  }
  return r;
}

bool retea(const std::string& fs) {
  return fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" ||
         fs == "smbfs" || fs == "fuse.sshfs" || fs == "9p";
}

std::string eticheta_dev(const std::string& dev) {
  std::unique_ptr<DIR, InchideDir> d(opendir("/dev/disk/by-label"));
  if (!d) return "";
  char real[4096];
  if (!realpath(dev.c_str(), real)) return "";
  while (struct dirent* e = readdir(d.get())) {
    if (e->d_name[0] == '.') continue;
    char t[4096];
    std::string p = std::string("/dev/disk/by-label/") + e->d_name;
    if (realpath(p.c_str(), t) && !std::strcmp(t, real)) return fara_escape(e->d_name);
  }
  return "";
}

bool amovibil(const std::string& dev) {
  char real[4096];
  if (!realpath(dev.c_str(), real)) return false;
  std::string n = real;
  n = n.substr(n.rfind('/') + 1);
  // A partition's removable flag lives on its parent device.
  for (std::string b = n; !b.empty(); b.pop_back()) {
    std::ifstream f("/sys/block/" + b + "/removable");
    int v = 0;
    if (f >> v) return v == 1;
  }
  return false;
}

struct DiscLinux {
  Disc d;
  std::string radacina;
};

// The table of OLVI_DISCURI: "LIT|tip|eticheta|folder" items separated by
// ";" or line feeds.
std::vector<DiscLinux> discuri_setate(const std::string& s) {
  std::vector<DiscLinux> v;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find_first_of(";\n", i);
    if (j == std::string::npos) j = s.size();
    std::string item = s.substr(i, j - i);
    i = j + 1;
    std::vector<std::string> c;
    size_t a = 0;
    for (int k = 0; k < 3; k++) {
      size_t b = item.find('|', a);
      if (b == std::string::npos) break;
      c.push_back(item.substr(a, b - a));
      a = b + 1;
    }
    if (c.size() != 3 || c[0].size() != 1) continue;
    // Only the letters a backup may use, C to Z, as on Windows.
    char lit = static_cast<char>(toupper(static_cast<unsigned char>(c[0][0])));
    if (lit < 'C' || lit > 'Z') continue;
    DiscLinux d;
    d.d.lit = lit;
    d.d.tip = c[1];
    d.d.eticheta = c[2];
    d.radacina = item.substr(a);
    struct statvfs sv;
    if (statvfs(d.radacina.c_str(), &sv) != 0) continue;
    d.d.liber = static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
    v.push_back(d);
  }
  std::stable_sort(v.begin(), v.end(), [](const DiscLinux& a, const DiscLinux& b) {
    return a.d.lit < b.d.lit;
  });
  return v;
}

std::vector<DiscLinux> discuri_linux() {
  std::string setat = p_env("OLVI_DISCURI");
  if (!setat.empty()) return discuri_setate(setat);
  std::vector<Montare> m;
  std::ifstream f("/proc/mounts");
  std::string linie;
  while (std::getline(f, linie)) {
    std::istringstream in(linie);
    Montare x;
    std::string opt;
    if (!(in >> x.dev >> x.punct >> x.fs >> opt)) continue;
    x.punct = fara_escape(x.punct);
    x.rw = ("," + opt + ",").find(",rw,") != std::string::npos;
    bool loc = x.punct == "/" || x.punct.rfind("/media/", 0) == 0 ||
               x.punct.rfind("/run/media/", 0) == 0 || x.punct.rfind("/mnt/", 0) == 0;
    if (loc && x.rw) m.push_back(x);
  }
  std::sort(m.begin(), m.end(), [](const Montare& a, const Montare& b) {
    if ((a.punct == "/") != (b.punct == "/")) return a.punct == "/";
    return a.punct < b.punct;
  });
  std::vector<DiscLinux> v;
  char lit = 'C';
  for (auto& x : m) {
    if (lit > 'Z') break;
    struct statvfs sv;
    if (statvfs(x.punct.c_str(), &sv) != 0) continue;
    DiscLinux d;
    d.d.lit = lit++;
    d.d.tip = retea(x.fs) ? "retea" : amovibil(x.dev) ? "USB" : "disc";
    d.d.eticheta = eticheta_dev(x.dev);
    if (d.d.eticheta.empty() && x.punct != "/") d.d.eticheta = x.punct.substr(x.punct.rfind('/') + 1);
    d.d.liber = static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
    d.radacina = x.punct == "/" ? "" : x.punct;
    v.push_back(d);
  }
  return v;
}

}  // namespace

// No placeholders on Linux: a synced folder's files are whole on the disk
// (OLVI_NOR marks some for the tests, platform/tabel.cpp).
int os_doar_in_nor(const std::string&) { return 0; }

Stare os_doar_citire(const std::string& path) {
  if (!cale_buna(path)) return Stare{Fel::PREA_LUNG, ENAMETOOLONG};
  if (chmod(path.c_str(), 0444) != 0) return Stare{fel_errno(errno), errno};
  return {};
}

// The file system of the longest mount point that holds the folder.
std::string p_loc_folder(const std::string& folder) {
  char real[4096];
  if (!cale_buna(folder) || !realpath(folder.c_str(), real)) return "";
  std::string c = real;
  std::ifstream f("/proc/mounts");
  std::string linie, fs;
  size_t cel_mai_lung = 0;
  while (std::getline(f, linie)) {
    std::istringstream in(linie);
    Montare x;
    if (!(in >> x.dev >> x.punct >> x.fs)) continue;
    x.punct = fara_escape(x.punct);
    bool inauntru = x.punct == "/" || c == x.punct || c.rfind(x.punct + "/", 0) == 0;
    if (inauntru && x.punct.size() >= cel_mai_lung) {
      cel_mai_lung = x.punct.size();
      fs = x.fs;
    }
  }
  return retea(fs) ? "retea" : "";
}

std::vector<Disc> p_discuri() {
  std::vector<Disc> v;
  for (auto& d : discuri_linux()) v.push_back(d.d);
  return v;
}

std::string p_radacina_disc(char lit) {
  for (auto& d : discuri_linux()) {
    if (d.d.lit == lit) return d.radacina.empty() ? "/" : d.radacina;
  }
  return "";
}

// ---- shell and desktop -----------------------------------------------------

std::string p_temp() {
  std::string t = p_env("TMPDIR");
  if (t.empty()) t = "/tmp";
  if (t.back() != '/') t += '/';
  return t;
}

// Without a desktop session xdg-open runs the viewer itself and returns only
// when it closes; the opener's verdict is awaited this long, and an opener
// still running then counts as having opened the file.
constexpr int MAX_ASTEPTARE_DESCHIDERE_MS = 5000;
constexpr int PAS_ASTEPTARE_MS = 20;

namespace {
// An http or https address, which the browser opens.
bool adresa_web(const std::string& s) {
  auto incepe = [&](const char* p) { return strncasecmp(s.c_str(), p, std::strlen(p)) == 0; };
  return incepe("http://") || incepe("https://");
}
}  // namespace

Stare p_deschide(const std::string& cale) {
  // Only a folder or a document type opens: the desktop runs launchers,
  // scripts and AppImages, and mounts disk images.
  if (!adresa_web(cale) && !p_este_folder(cale)) {
    if (!p_tip_document(cale)) return Stare{Fel::INTERZIS, 0};
    struct stat st;
    if (!cale_buna(cale) || stat(cale.c_str(), &st) != 0) return Stare{Fel::LIPSA, ENOENT};
  }
  std::vector<std::string> cmd = cuvinte(p_env("OLVI_DESCHIDE"));
  if (cmd.empty()) cmd = {"xdg-open"};
  cmd.push_back(cale);
  pid_t pid = porneste(cmd, nullptr);
  if (pid < 0) return Stare{Fel::LIPSA, ENOENT};
  for (int t = 0; t < MAX_ASTEPTARE_DESCHIDERE_MS; t += PAS_ASTEPTARE_MS) {
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      if (WIFEXITED(st) && WEXITSTATUS(st) == 0) return {};
      return Stare{Fel::ALTA, WIFEXITED(st) ? WEXITSTATUS(st) : -1};
    }
    if (r < 0 && errno != EINTR) return Stare{fel_errno(errno), errno};
    usleep(PAS_ASTEPTARE_MS * 1000);
  }
  // Reap the opener whenever it ends; nobody waits for it.
  std::thread([pid] { asteapta_copil(pid); }).detach();
  return {};
}

Alegere p_alege_folder(const std::string& titlu, const std::string& start,
                       std::string& ales) {
  ales.clear();
  std::vector<std::string> cmd = cuvinte(p_env("OLVI_ALEGE"));
  if (cmd.empty()) {
    if (pe_path("zenity")) {
      cmd = {"zenity", "--file-selection", "--directory", "--title=" + titlu};
      if (!start.empty()) cmd.push_back("--filename=" + start + "/");
    } else if (pe_path("kdialog")) {
      cmd = {"kdialog", "--title", titlu, "--getexistingdirectory",
             start.empty() ? std::string("/") : start};
    } else {
      return Alegere::ANULAT;
    }
  } else {
    cmd.push_back(titlu);
    cmd.push_back(start);
  }
  int fd = -1;
  pid_t pid = porneste(cmd, &fd);
  if (pid < 0) return Alegere::ANULAT;
  std::string out;
  char b[4096];
  ssize_t n;
  while ((n = read(fd, b, sizeof b)) > 0) out.append(b, n);
  ::close(fd);
  int rc = asteapta_copil(pid);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  if (rc != 0 || out.empty()) return Alegere::ANULAT;
  if (out[0] != '/') return Alegere::FARA_CALE;
  ales = out;
  return Alegere::ALES;
}

int p_deschide_aplicatie(const std::string& url) {
  std::vector<std::string> cmd = cuvinte(p_env("OLVI_BROWSER"));
  if (cmd.empty()) {
    for (const char* b : {"chromium", "chromium-browser", "google-chrome",
                          "microsoft-edge", "brave-browser"}) {
      if (pe_path(b)) { cmd = {b}; break; }
    }
  }
  if (cmd.empty()) return 0;
  cmd.push_back("--app=" + url);
  cmd.push_back("--start-maximized");
  pid_t pid = porneste(cmd, nullptr);
  if (pid < 0) return 0;
  // Reap the browser whenever it ends; nobody waits for it.
  std::thread([pid] { asteapta_copil(pid); }).detach();
  return 1;
}

// Window handling is left to the desktop on Linux.
fereastra_t p_cauta_fereastra_exact(const std::string&) { return 0; }
fereastra_t p_cauta_fereastra_cu(const std::string&) { return 0; }
void p_maximizeaza(fereastra_t) {}
void p_in_fata(fereastra_t) {}
