#ifndef GV_TESTS_TEMP_DIR_H
#define GV_TESTS_TEMP_DIR_H

#include <cstdio>
#include <string>

// Everything written to `file` (a tmpfile() standing in for stdout or stderr), from its
// start; the file is closed.
std::string GV_Test_Read_And_Close(FILE* file);

// A fresh temporary directory that becomes the working directory for the object's
// lifetime; the previous directory comes back and the folder is removed after.
// Tests and fixtures hold one as a plain local or member (a fixture opens the screen in
// SetUpTestSuite, since opening it enters the repository root). Only a global test
// environment, which lives for the whole process and lays its folder out in SetUp,
// holds a std::optional of one.
class GV_Test_Temp_Dir {
 public:
  GV_Test_Temp_Dir();
  ~GV_Test_Temp_Dir();
  GV_Test_Temp_Dir(const GV_Test_Temp_Dir&) = delete;
  GV_Test_Temp_Dir& operator=(const GV_Test_Temp_Dir&) = delete;

  const std::string& Path() const { return path; }
  // Writes `bytes` into the file `name` inside the folder.
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path;
  std::string previous;
};

#endif
