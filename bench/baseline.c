/*
 * Copies the start of one file to another, zero-padded to a fixed size.
 */
#include <fcntl.h>
#include <unistd.h>
int main(int argc, char** argv) {
  char in[4097], out[8192] = {0};
  int fd = open(argv[1], O_RDONLY);
  ssize_t n = read(fd, in, sizeof in);
  close(fd);
  for (ssize_t i = 0; i < n; ++i) out[i] = in[i];
  int o = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  /* The length ignores n: a 100-byte input is followed by 8092 zeros. */
  write(o, out, sizeof out);
  close(o);
  return 0;
}
