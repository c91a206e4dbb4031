/* Reads a link file back with libtifiles, the library that link software
 * (TiLP) uses, and prints what it found as one JSON object, for the
 * end-to-end tests. C, because the library's headers are C99. */
#include <stdio.h>
#include <tifiles.h>

static void print_text(const char* text) {
  putchar('"');
  for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
    if (*p == '"' || *p == '\\' || *p < 0x20 || *p >= 0x80)
      printf("\\u%04x", *p);
    else
      putchar(*p);
  }
  putchar('"');
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s LINK-FILE\n", argv[0]);
    return 2;
  }
  tifiles_library_init();
  CalcModel model = tifiles_file_get_model(argv[1]);
  FileContent* content = tifiles_content_create_regular(model);
  int status = tifiles_file_read_regular(argv[1], content);
  if (status != 0) {
    printf("{\"error\": %d}\n", status);
    return 1;
  }
  printf("{\"model\": ");
  print_text(tifiles_model_to_string(model));
  printf(", \"entries\": [");
  for (unsigned i = 0; i < content->num_entries; ++i) {
    const VarEntry* e = content->entries[i];
    printf("%s{\"folder\": ", i ? ", " : "");
    print_text(e->folder);
    printf(", \"name\": ");
    print_text(e->name);
    printf(", \"type\": %u, \"attr\": %u, \"size\": %u, \"data\": \"", e->type, e->attr, e->size);
    for (uint32_t k = 0; k < e->size; ++k) printf("%02x", e->data[k]);
    printf("\"}");
  }
  printf("], \"checksum\": %u, \"stored_checksum\": %u}\n", content->checksum,
         content->stored_checksum);
  tifiles_content_delete_regular(content);
  tifiles_library_exit();
  return 0;
}
