// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small measurement files made by the tests themselves.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace vx31::test {

// A binary measurement: the 32-byte header with the given BCD start bytes,
// then `records` plain records (one every half second) after a time stamp.
inline std::vector<uint8_t> binaryFile(uint8_t yy, uint8_t mo, uint8_t dd, uint8_t hh, uint8_t mi, uint8_t ss,
                                       int records = 4) {
    std::vector<uint8_t> b = {'P', 'Z', '4', '8', yy, mo, dd, hh, mi, ss, hh, mi, ss, static_cast<uint8_t>(records), 0};
    for (int k = 0; k < 13; ++k) b.push_back(static_cast<uint8_t>('0' + (k == 12 ? 5 : 0)));
    b.resize(32, 0);
    for (int r = 0; r < records; ++r) {
        uint8_t rec[16] = {};
        if (r == 0) {
            rec[0] = ss;
            rec[1] = mi;
            rec[2] = hh;
            rec[3] = 0x00;  // time stamp
        } else {
            rec[0] = rec[1] = rec[2] = 0xFF;  // plain record
        }
        const float v[3] = {0.65f, 0.5f, 0.25f};
        std::memcpy(rec + 4, v, sizeof v);
        b.insert(b.end(), rec, rec + 16);
    }
    return b;
}

// A CSV export with two samples and the given fields 3 to 5 of line 1.
inline std::string csvFile(std::u16string_view year = u"2012年", std::u16string_view monthDay = u"03月04日",
                           std::u16string_view time = u"10時20分30") {
    std::u16string t = u"VX31,ID 0000000012345,測定日時,";
    t += year;
    t += u",";
    t += monthDay;
    t += u",";
    t += time;
    t += u"\r\n,,終了時刻,,,10時20分31\r\n"
         u"測定時刻,経過時間,rSO2[%],oxHb[Index],dxHb[Index],toHb[Index]\r\n"
         u"10:20:30,00:00:00,71.20,0.50000,0.20000,0.70000\r\n"
         u"10:20:30,00:00:00,71.00,0.51000,0.20000,0.71000\r\n";
    return encodeCp932(t);
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

}  // namespace vx31::test
