// SPDX-License-Identifier: Apache-2.0
#pragma once
// Helpers of the Windows platform tests: a fresh folder below the user's
// temporary folder, and whole-file reads and writes that go through the
// wide-character API like the code under test.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx31::wintest {

class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1] = {};
        if (::GetTempPathW(MAX_PATH + 1, base) == 0) throw std::runtime_error("GetTempPathW");
        std::random_device random;
        for (int attempt = 0; path_.empty() && attempt < 100; ++attempt) {
            const std::wstring p = std::wstring(base) + L"vx31-win-" + std::to_wstring(random());
            if (::CreateDirectoryW(p.c_str(), nullptr)) path_ = p;
        }
        if (path_.empty()) throw std::runtime_error("temporary folder");
    }
    // A folder of a fixed name, made afresh: a death test's child process,
    // which runs the test's statements again, finds the parent's folder.
    explicit TempFolder(const std::wstring& name) {
        wchar_t base[MAX_PATH + 1] = {};
        if (::GetTempPathW(MAX_PATH + 1, base) == 0) throw std::runtime_error("GetTempPathW");
        path_ = std::wstring(base) + name;
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(path_), ec);
        if (!::CreateDirectoryW(path_.c_str(), nullptr)) throw std::runtime_error("temporary folder");
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(path_), ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }
    std::u16string u16(const std::wstring& name) const {
        const std::wstring p = *this / name;
        return std::u16string(p.begin(), p.end());
    }

    // The names in the folder, sorted.
    std::vector<std::wstring> names() const {
        std::vector<std::wstring> out;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path_)))
            out.push_back(e.path().filename().wstring());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::wstring path_;
};

inline void writeFile(const std::wstring& path, const std::string& bytes) {
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateFileW");
    DWORD n = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    ::CloseHandle(h);
}

inline std::string readFile(const std::wstring& path) {
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out;
    char buf[65536];
    DWORD n = 0;
    while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    ::CloseHandle(h);
    return out;
}

inline std::string asString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace vx31::wintest
