/*
 * Lays out a version-5.0 record file as one string. build() asks controlRecord() for page 0,
 * appends data pages holding the records in insertion order, then patches duplicate links in
 * place. Slot addresses are file offsets, so links are written straight into the finished string.
 * The other members only store their input until build() runs.
 */
#include "recordmanager/legacy/testing/older_file_builder.h"

#include <map>

namespace pf::recordmanager::legacy::testing {

namespace {

constexpr std::uint16_t kDuplicates = 1, kMoreSegments = 0x10, kExtendedType = 0x100;

void put16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

// High word first, each word little-endian.
void putSw32(std::string& s, std::size_t at, std::uint32_t v) {
  // E.g. 0x00012345 becomes the bytes 01 00 45 23.
  put16(s, at, v >> 16);
  put16(s, at + 2, v & 0xFFFF);
}

}  // namespace

OlderFileBuilder& OlderFileBuilder::key(std::vector<SegmentSpec> segments) {
  keys_.push_back(std::move(segments));
  return *this;
}

OlderFileBuilder& OlderFileBuilder::collatingSequence(std::string_view name,
                                                      const std::uint8_t (&map)[256]) {
  // A marker byte, then the name space-padded or cut to exactly 8 bytes, then the 256-byte map:
  // 265 bytes in all.
  collating_ = "\xAC" + std::string(name).append(8, ' ').substr(0, 8);
  collating_.append(reinterpret_cast<const char*>(map), 256);
  return *this;
}

OlderFileBuilder& OlderFileBuilder::record(std::string_view record) {
  records_.emplace_back(record);
  return *this;
}

std::size_t OlderFileBuilder::slotLength() const {
  std::size_t slot = recordLength_;
  // E.g. 8-byte records with one duplicates key make 16-byte slots: each such key adds 8 link
  // bytes after the record.
  for (const auto& k : keys_) slot += (k.front().flags & kDuplicates) ? 8 : 0;
  return slot;
}

std::string OlderFileBuilder::controlRecord(std::uint32_t pages) const {
  std::string fcr(pageSize_, '\0');
  put16(fcr, 0x06, 0x0500);
  put16(fcr, 0x08, pageSize_);
  putSw32(fcr, 0x10, 0xFFFFFFFF);
  put16(fcr, 0x14, static_cast<std::uint32_t>(keys_.size()));
  put16(fcr, 0x16, static_cast<std::uint32_t>(recordLength_));
  put16(fcr, 0x18, static_cast<std::uint32_t>(slotLength()));
  putSw32(fcr, 0x1A, static_cast<std::uint32_t>(records_.size()));
  putSw32(fcr, 0x26, pages);
  std::size_t at = 0x110;
  for (const auto& k : keys_) {
    for (std::size_t i = 0; i < k.size(); ++i, at += 30) {
      // Every segment but a key's last carries the more-segments flag.
      std::uint16_t flags = k[i].flags | kExtendedType | (i + 1 < k.size() ? kMoreSegments : 0);
      put16(fcr, at + 0x08, flags);
      put16(fcr, at + 0x14, k[i].offset);
      put16(fcr, at + 0x16, k[i].length);
      fcr[at + 0x1C] = static_cast<char>(k[i].type);
      fcr[at + 0x1D] = static_cast<char>(k[i].nullValue);
    }
  }
  fcr.replace(at, collating_.size(), collating_);
  // Keeps the control record exactly one page long, cutting off whatever of the sequence runs past
  // it.
  fcr.resize(pageSize_);
  return fcr;
}

std::string OlderFileBuilder::build() const {
  // Each data page has a 6-byte header: 512-byte pages and 16-byte slots give 31 slots, so 40
  // records need 2 data pages.
  std::size_t slot = slotLength(), perPage = (pageSize_ - 6) / slot;
  std::size_t dataPages = (records_.size() + perPage - 1) / perPage;
  std::string file = controlRecord(static_cast<std::uint32_t>(1 + dataPages));
  std::vector<std::uint32_t> addresses;
  for (std::size_t p = 0; p < dataPages; ++p) {
    std::string page(pageSize_, '\0');
    putSw32(page, 0, static_cast<std::uint32_t>(p + 1));
    put16(page, 4, 0x8000);
    for (std::size_t s = 0; s < perPage && p * perPage + s < records_.size(); ++s) {
      std::string slotBytes = records_[p * perPage + s];
      slotBytes.resize(slot, '\0');
      page.replace(6 + s * slot, slot, slotBytes);
      // E.g. slot 0 of data page 1, with 512-byte pages, lies at file offset 518.
      addresses.push_back(static_cast<std::uint32_t>((p + 1) * pageSize_ + 6 + s * slot));
    }
    file += page;
  }
  // Duplicate links: every record of a value points at the one inserted
  // before and after it.
  std::size_t link = recordLength_;
  // The offset within the slot of the current key's link pair, previous address then next. Only
  // duplicates keys get a pair, matching slotLength().
  for (const auto& k : keys_) {
    if (!(k.front().flags & kDuplicates)) continue;
    std::map<std::string, std::size_t> last;
    for (std::size_t r = 0; r < records_.size(); ++r) {
      std::string value;
      for (const SegmentSpec& s : k) value += records_[r].substr(s.offset, s.length);
      std::uint32_t prev = 0xFFFFFFFF;
      if (auto it = last.find(value); it != last.end()) {
        // The earlier record with the same bytes now points forward to this one; all-ones marks no
        // neighbour.
        prev = addresses[it->second];
        putSw32(file, addresses[it->second] + link + 4, addresses[r]);
      }
      putSw32(file, addresses[r] + link, prev);
      putSw32(file, addresses[r] + link + 4, 0xFFFFFFFF);
      last[value] = r;
    }
    link += 8;
  }
  return file;
}

}  // namespace pf::recordmanager::legacy::testing
