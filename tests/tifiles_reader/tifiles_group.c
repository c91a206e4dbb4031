/* Writes a group file from single-variable link files with libtifiles' own
 * group writer, for the web tests to compare the page's group file with:
 *   velmora_tifiles_group OUTPUT SINGLE-FILE... */
#include <stdio.h>
#include <tifiles.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s OUTPUT SINGLE-FILE...\n", argv[0]);
    return 2;
  }
  tifiles_library_init();
  /* The inputs, null-terminated, as the library takes them. */
  int status = tifiles_group_files(argv + 2, argv[1]);
  tifiles_library_exit();
  if (status != 0) fprintf(stderr, "tifiles_group_files: %d\n", status);
  return status == 0 ? 0 : 1;
}
