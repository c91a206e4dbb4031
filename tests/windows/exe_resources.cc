// Reads velmora.exe's resources back the way Windows does: the version
// information through the version API, which is what Explorer's Properties
// dialog shows, and the application manifest through an activation context
// made from the exe, so that a manifest Windows cannot parse fails here.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tool_path.h"

namespace {

class VersionResource : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD size = ::GetFileVersionInfoSizeW(tool_path().c_str(), nullptr);
    ASSERT_NE(size, 0u) << "no version resource, error " << ::GetLastError();
    data_.resize(size);
    ASSERT_TRUE(::GetFileVersionInfoW(tool_path().c_str(), 0, size, data_.data()));
  }

  // The value under a version-information path, or nullptr when there is none.
  const void* query(const std::wstring& path, UINT* length = nullptr) {
    void* value = nullptr;
    UINT value_length = 0;
    if (!::VerQueryValueW(data_.data(), path.c_str(), &value, &value_length)) return nullptr;
    if (length) *length = value_length;
    return value;
  }

  std::vector<unsigned char> data_;
};

TEST_F(VersionResource, FixedPartGivesVersionOneZeroZeroOfAnApplication) {
  UINT length = 0;
  auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query(L"\\", &length));
  ASSERT_NE(fixed, nullptr);
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "a debug or pre-release build";
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// Explorer takes the language and code page from the translation table and
// looks the texts up under that block, so the table must name it.
TEST_F(VersionResource, TextsUnderTheBlockTheTranslationTableNames) {
  UINT length = 0;
  auto* translation = static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation", &length));
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(length, 2 * sizeof(WORD));
  wchar_t block[32];
  swprintf(block, 32, L"\\StringFileInfo\\%04X%04X\\", translation[0], translation[1]);
  EXPECT_STREQ(block, L"\\StringFileInfo\\040904B0\\");

  struct Case {
    const wchar_t* name;
    const wchar_t* value;
  };
  const Case cases[] = {
      {L"FileDescription", L"CHIP-8 ROM to TI-89/TI-92 Plus/Voyage 200 link file converter"},
      {L"FileVersion", L"1.0.0"},
      {L"ProductName", L"velmora"},
      {L"ProductVersion", L"1.0.0"},
      {L"CompanyName", L"The velmora developers"},
      {L"LegalCopyright", L"Copyright (c) 2026 The velmora developers. MIT License."},
      {L"OriginalFilename", L"velmora.exe"},
      {L"InternalName", L"velmora"},
  };
  for (const Case& c : cases) {
    auto* value = static_cast<const wchar_t*>(query(std::wstring(block) + c.name));
    ASSERT_NE(value, nullptr) << "no " << testing::PrintToString(std::wstring(c.name));
    EXPECT_STREQ(value, c.value);
  }
}

class Manifest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::wstring path = tool_path();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    context_ = ::CreateActCtxW(&request);
    ASSERT_NE(context_, INVALID_HANDLE_VALUE) << "no usable manifest, error " << ::GetLastError();
  }
  void TearDown() override {
    if (context_ != INVALID_HANDLE_VALUE) ::ReleaseActCtx(context_);
  }

  HANDLE context_ = INVALID_HANDLE_VALUE;
};

TEST_F(Manifest, DeclaresLongPathAwareness) {
  wchar_t value[16] = {};
  SIZE_T written = 0;
  ASSERT_TRUE(::QueryActCtxSettingsW(0, context_,
                                     L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                     L"longPathAware", value, 16, &written))
      << "error " << ::GetLastError();
  EXPECT_STREQ(value, L"true");
}

TEST_F(Manifest, DeclaresWindows10And11AsTheOnlySupportedSystem) {
  SIZE_T needed = 0;
  ::QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext, nullptr, 0,
                 &needed);
  ASSERT_GT(needed, sizeof(DWORD));
  std::vector<unsigned char> info(needed);
  ASSERT_TRUE(::QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext,
                             info.data(), info.size(), &needed));
  DWORD count = 0;
  std::memcpy(&count, info.data(), sizeof count);
  EXPECT_EQ(count, 1u);
  // {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}, Windows 10 and 11. The element's
  // size differs between Windows versions (a field was added), so the GUID is
  // looked for in the answer rather than read from a fixed offset.
  const GUID windows10 = {
      0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
  bool found = false;
  for (std::size_t at = sizeof count; at + sizeof windows10 <= info.size() && !found; ++at)
    found = std::memcmp(info.data() + at, &windows10, sizeof windows10) == 0;
  EXPECT_TRUE(found) << "the Windows 10/11 identifier is not among the supported systems";
}

}  // namespace
