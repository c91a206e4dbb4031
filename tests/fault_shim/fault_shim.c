/* A preloaded library (LD_PRELOAD) that makes chosen file calls of the tool
 * fail, so that the end-to-end tests can see how the real binary handles
 * interrupted, partial, refused and failed reads, writes, opens and closes.
 *
 * VELMORA_FAULT holds rules separated by commas, each OP:WHEN:KIND:
 *   OP    open (an open without O_CREAT), create (an open with O_CREAT),
 *         read, write, close
 *   WHEN  N (the N-th such call, from 1), N+ (the N-th and every later one)
 *   KIND  eintr (fails with EINTR, nothing done), short (does half, at least
 *         one byte), zero (returns 0, nothing done), or an errno name such as
 *         EIO, ENOSPC, EACCES, EPIPE (fails with it, nothing done; but a
 *         close releases the descriptor all the same, as Linux does when a
 *         network file system reports a held-back write failure there)
 * Only calls on descriptors that this library saw opened are counted, so the
 * standard streams never are. The first rule that matches a call applies.
 * Example: VELMORA_FAULT="write:2:zero" makes the second write return 0.
 * VELMORA_FAULT_LOG, when set, names a file that receives a line "OP CALL KIND"
 * per injected fault, so that a test can tell that its fault happened. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum op { OP_OPEN, OP_CREATE, OP_READ, OP_WRITE, OP_CLOSE, OP_COUNT };
enum kind { KIND_ERRNO, KIND_EINTR, KIND_SHORT, KIND_ZERO };

struct rule {
  enum op op;
  long first;
  int and_later;
  enum kind kind;
  int error;
};

#define MAX_RULES 16
#define MAX_TRACKED 4096

static struct rule rules[MAX_RULES];
static int rule_count = -1; /* -1: VELMORA_FAULT not read yet */
static long calls[OP_COUNT];
static unsigned char tracked[MAX_TRACKED];

static const struct {
  const char* name;
  int value;
} errno_names[] = {
    {"EIO", EIO},         {"ENOSPC", ENOSPC}, {"EACCES", EACCES},   {"EPERM", EPERM},
    {"EPIPE", EPIPE},     {"ENOENT", ENOENT}, {"EROFS", EROFS},     {"EISDIR", EISDIR},
    {"EDQUOT", EDQUOT},   {"EFBIG", EFBIG},   {"ENOMEM", ENOMEM},   {"EAGAIN", EAGAIN},
    {"EBADF", EBADF},     {"EINVAL", EINVAL}, {"EMFILE", EMFILE},   {"ENAMETOOLONG", ENAMETOOLONG},
    {"ENOTDIR", ENOTDIR}, {"ELOOP", ELOOP},   {"ETXTBSY", ETXTBSY}, {"EINTR", EINTR},
};

static int parse_op(const char* text, size_t length, enum op* op) {
  static const char* const names[OP_COUNT] = {"open", "create", "read", "write", "close"};
  for (int i = 0; i < OP_COUNT; ++i)
    if (strlen(names[i]) == length && strncmp(text, names[i], length) == 0) {
      *op = (enum op)i;
      return 1;
    }
  return 0;
}

static int parse_kind(const char* text, size_t length, struct rule* rule) {
  if (length == 5 && strncmp(text, "eintr", 5) == 0) return rule->kind = KIND_EINTR, 1;
  if (length == 5 && strncmp(text, "short", 5) == 0) return rule->kind = KIND_SHORT, 1;
  if (length == 4 && strncmp(text, "zero", 4) == 0) return rule->kind = KIND_ZERO, 1;
  for (size_t i = 0; i < sizeof errno_names / sizeof errno_names[0]; ++i)
    if (strlen(errno_names[i].name) == length && strncmp(text, errno_names[i].name, length) == 0) {
      rule->kind = KIND_ERRNO;
      rule->error = errno_names[i].value;
      return 1;
    }
  return 0;
}

/* A malformed rule ends the process at once: a test with a typo must not
 * pass by injecting nothing. */
static void malformed(void) {
  static const char message[] = "fault_shim: malformed VELMORA_FAULT\n";
  ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
  (void)ignored;
  _exit(97);
}

static void load_rules(void) {
  if (rule_count >= 0) return;
  rule_count = 0;
  const char* rule_text = getenv("VELMORA_FAULT");
  if (rule_text == NULL || *rule_text == '\0') return;
  while (*rule_text != '\0') {
    const char* end = strchr(rule_text, ',');
    if (end == NULL) end = rule_text + strlen(rule_text);
    const char* colon1 = memchr(rule_text, ':', (size_t)(end - rule_text));
    const char* colon2 = colon1 ? memchr(colon1 + 1, ':', (size_t)(end - colon1 - 1)) : NULL;
    if (colon2 == NULL || rule_count == MAX_RULES) malformed();
    struct rule rule = {0};
    char* after;
    rule.first = strtol(colon1 + 1, &after, 10);
    if (after == colon1 + 1 || rule.first < 1) malformed();
    if (*after == '+') rule.and_later = 1, ++after;
    if (after != colon2) malformed();
    if (!parse_op(rule_text, (size_t)(colon1 - rule_text), &rule.op) ||
        !parse_kind(colon2 + 1, (size_t)(end - colon2 - 1), &rule))
      malformed();
    /* An open or a close either fails or happens: half of one means nothing. */
    if ((rule.op == OP_OPEN || rule.op == OP_CREATE || rule.op == OP_CLOSE) &&
        (rule.kind == KIND_SHORT || rule.kind == KIND_ZERO))
      malformed();
    rules[rule_count++] = rule;
    rule_text = *end == ',' ? end + 1 : end;
  }
}

static void* next_symbol(const char* name);

static void log_fault(enum op op, long call, const char* kind) {
  static const char* const op_names[OP_COUNT] = {"open", "create", "read", "write", "close"};
  const char* path = getenv("VELMORA_FAULT_LOG");
  if (path == NULL || *path == '\0') return;
  /* The real calls, so that logging is neither counted nor faulted. */
  int (*real_open)(int, const char*, int, ...) = next_symbol("openat");
  ssize_t (*real_write)(int, const void*, size_t) = next_symbol("write");
  int (*real_close)(int) = next_symbol("close");
  int fd = real_open(AT_FDCWD, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[64];
  int length = snprintf(line, sizeof line, "%s %ld %s\n", op_names[op], call, kind);
  if (length > 0) (void)!real_write(fd, line, (size_t)length);
  real_close(fd);
}

static const char* kind_text(const struct rule* rule) {
  switch (rule->kind) {
    case KIND_EINTR:
      return "eintr";
    case KIND_SHORT:
      return "short";
    case KIND_ZERO:
      return "zero";
    case KIND_ERRNO:
      break;
  }
  for (size_t i = 0; i < sizeof errno_names / sizeof errno_names[0]; ++i)
    if (errno_names[i].value == rule->error) return errno_names[i].name;
  return "errno";
}

/* Counts the call and returns the rule that applies to it, if any. */
static const struct rule* fault_for(enum op op) {
  load_rules();
  long call = ++calls[op];
  for (int i = 0; i < rule_count; ++i) {
    const struct rule* rule = &rules[i];
    if (rule->op == op && (call == rule->first || (rule->and_later && call > rule->first))) {
      int saved = errno;
      log_fault(op, call, kind_text(rule));
      errno = saved;
      return rule;
    }
  }
  return NULL;
}

static int is_tracked(int fd) { return fd > STDERR_FILENO && fd < MAX_TRACKED && tracked[fd]; }

static void* next_symbol(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (symbol == NULL) _exit(98);
  return symbol;
}

typedef int (*openat_fn)(int, const char*, int, ...);

/* Every open variant ends here. */
static int faulty_open(const char* real_name, int dirfd, const char* path, int flags, mode_t mode) {
  const struct rule* rule = fault_for((flags & O_CREAT) ? OP_CREATE : OP_OPEN);
  if (rule != NULL) {
    errno = rule->kind == KIND_EINTR ? EINTR : rule->error;
    return -1;
  }
  openat_fn real = (openat_fn)next_symbol(real_name);
  int fd = real(dirfd, path, flags, mode);
  if (fd > STDERR_FILENO && fd < MAX_TRACKED) tracked[fd] = 1;
  return fd;
}

static mode_t mode_argument(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return faulty_open("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return faulty_open("openat64", dirfd, path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return faulty_open("openat", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return faulty_open("openat64", AT_FDCWD, path, flags, mode);
}

int __open_2(const char* path, int flags) {
  return faulty_open("openat", AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags) {
  return faulty_open("openat64", AT_FDCWD, path, flags, 0);
}

int close(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))next_symbol("close");
  const struct rule* rule = is_tracked(fd) ? fault_for(OP_CLOSE) : NULL;
  if (fd >= 0 && fd < MAX_TRACKED) tracked[fd] = 0;
  int result = real(fd);
  if (rule == NULL) return result;
  errno = rule->kind == KIND_EINTR ? EINTR : rule->error;
  return -1;
}

/* Shared by read and write: the injected outcome, or -2 for "do the real
 * call with *count bytes". */
static ssize_t inject(enum op op, int fd, size_t* count) {
  if (!is_tracked(fd)) return -2;
  const struct rule* rule = fault_for(op);
  if (rule == NULL) return -2;
  switch (rule->kind) {
    case KIND_EINTR:
      errno = EINTR;
      return -1;
    case KIND_ZERO:
      return 0;
    case KIND_SHORT:
      if (*count > 1) *count /= 2;
      return -2;
    case KIND_ERRNO:
      break;
  }
  errno = rule->error;
  return -1;
}

ssize_t read(int fd, void* buffer, size_t count) {
  static ssize_t (*real)(int, void*, size_t);
  if (real == NULL) real = (ssize_t(*)(int, void*, size_t))next_symbol("read");
  ssize_t injected = inject(OP_READ, fd, &count);
  return injected != -2 ? injected : real(fd, buffer, count);
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t buffer_size) {
  (void)buffer_size;
  return read(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  static ssize_t (*real)(int, const void*, size_t);
  if (real == NULL) real = (ssize_t(*)(int, const void*, size_t))next_symbol("write");
  ssize_t injected = inject(OP_WRITE, fd, &count);
  return injected != -2 ? injected : real(fd, buffer, count);
}
