/*
 * Gives a test a folder of its own to work in and reads back what was written. Entering it changes
 * the working directory of the whole process, so nested objects must end in reverse order.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

GV_Test_Temp_Dir::GV_Test_Temp_Dir() {
  char pattern[] = "/tmp/gv-test-XXXXXX";
  path = mkdtemp(pattern);
  previous = std::filesystem::current_path().string();
  std::filesystem::current_path(path);
}

GV_Test_Temp_Dir::~GV_Test_Temp_Dir() {
  std::filesystem::current_path(previous);
  std::error_code ignored;
  // A test may have taken away the folder's permissions, which would block the removal. The error
  // code keeps the destructor from throwing.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path, ignored);
}

void GV_Test_Temp_Dir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path + "/" + name, std::ios::binary);
  out << bytes;
}

std::string GV_Test_Temp_Dir::Read(const std::string& name) const {
  std::ifstream in(path + "/" + name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string GV_Test_Read_And_Close(FILE* file) {
  std::string text;
  rewind(file);
  // An int keeps byte 0xFF distinct from EOF.
  for (int c = getc(file); c != EOF; c = getc(file)) text += static_cast<char>(c);
  fclose(file);
  return text;
}
