/*
 * Builds whole legacy files in memory for tests, in the older or the 6.x format. Setters chain to
 * collect keys, collating sequences, the variable-length flag and records; build then lays out
 * control records and pages and records each record's offset and address in `placed`. Only
 * afterwards does it patch the variable-length words and duplicate links, because links need the
 * addresses of later records. 6.x files also get two differing control-record copies, a table pair
 * whose second copy is active, pages in reverse physical order, a free slot full of nonzero bytes
 * and a stale copy of the first data page.
 */
#include "recordmanager/legacy/testing/legacy_file_builder.h"

#include <cassert>
#include <map>

namespace pf::recordmanager::legacy::testing {

namespace {

// These flag bits are written at descriptor offset 0x08.
constexpr std::uint16_t kDuplicates = 1, kMoreSegments = 0x10, kCollating = 0x20,
                        kExtendedType = 0x100, kNumbered = 0x400;
// Descriptors start at 0x110; in 6.x a 16-bit offset per key comes first there.
constexpr std::size_t kFirstSlot = 6, kDescriptorSize = 30, kFirstDescriptor = 0x110;

// Little-endian 16 bits; higher bits of `v` are dropped.
void put16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
  put16(s, at, v & 0xFFFF);
  put16(s, at + 2, v >> 16);
}

// High word first, each word little-endian.
void putSw32(std::string& s, std::size_t at, std::uint32_t v) {
  put16(s, at, v >> 16);
  put16(s, at + 2, v & 0xFFFF);
}

// A 6.x page reference [b0][type][b2][b3]: page = b0 * 65536 + b3 * 256 + b2.
void putReference(std::string& s, std::size_t at, std::uint8_t type, std::uint32_t page) {
  // Example: page 0x010203 is written as 01, type, 03, 02.
  s[at] = static_cast<char>(page >> 16);
  s[at + 1] = static_cast<char>(type);
  s[at + 2] = static_cast<char>(page & 0xFF);
  s[at + 3] = static_cast<char>(page >> 8 & 0xFF);
}

std::string sequenceBytes(std::string_view name, const std::uint8_t (&map)[256]) {
  // The name is padded with spaces and cut to 8 bytes, after one fixed leading byte; the 256-byte
  // map follows, 265 bytes in all.
  std::string bytes = "\xAC" + std::string(name).append(8, ' ').substr(0, 8);
  bytes.append(reinterpret_cast<const char*>(map), 256);
  return bytes;
}

}  // namespace

LegacyFileBuilder& LegacyFileBuilder::key(std::vector<SegmentDescriptorFields> segments) {
  keys_.push_back(std::move(segments));
  return *this;
}

LegacyFileBuilder& LegacyFileBuilder::collatingSequence(std::string_view name,
                                                        const std::uint8_t (&map)[256]) {
  // There is one collating sequence; calling again replaces it.
  collating_ = sequenceBytes(name, map);
  return *this;
}

LegacyFileBuilder& LegacyFileBuilder::numberedSequence(std::string_view name,
                                                       const std::uint8_t (&map)[256]) {
  // Numbered sequences accumulate; a segment's `sequence` n names the n-th one.
  numbered_.push_back(sequenceBytes(name, map));
  return *this;
}

LegacyFileBuilder& LegacyFileBuilder::variableLength() {
  variable_ = true;
  return *this;
}

LegacyFileBuilder& LegacyFileBuilder::record(std::string_view record) {
  // Records must be exactly recordLength_ bytes, which only an assert checks.
  assert(record.size() == recordLength_);
  records_.emplace_back(record);
  return *this;
}

std::size_t LegacyFileBuilder::slotLength() const {
  // The slot holds the inSlot() prefix, the record, a 4-byte variable-length word if set, and then
  // 8 link bytes per duplicate key.
  std::size_t slot = inSlot() + recordLength_ + (variable_ ? 4 : 0);
  // Whether a key allows duplicates is read from its first segment's flags only.
  for (const auto& k : keys_) slot += (k.front().flags & kDuplicates) ? 8 : 0;
  return slot;
}

void LegacyFileBuilder::writeDescriptors(std::string& controlRecord, std::size_t at) const {
  // Sequence pages follow the collating page when there is one: sequence 1 is page 2 then,
  // otherwise page 1.
  std::uint32_t firstSequencePage = collating_.empty() ? 1 : 2;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    // 6.x keeps a table of each key's first descriptor offset, 2 bytes per key.
    if (format_ == Format::kVersion6) put16(controlRecord, kFirstDescriptor + 2 * k, at);
    const auto& key = keys_[k];
    for (std::size_t i = 0; i < key.size(); ++i, at += kDescriptorSize) {
      const SegmentDescriptorFields& s = key[i];
      // Every segment gets the extended-type flag, all but a key's last get more-segments, and a
      // segment naming a sequence gets both collating bits.
      std::uint16_t flags = s.flags | kExtendedType | (i + 1 < key.size() ? kMoreSegments : 0) |
                            (s.sequence ? kCollating | kNumbered : 0);
      put16(controlRecord, at + 0x08, flags);
      // Segment offsets are given relative to the record; the file stores them relative to the
      // slot.
      put16(controlRecord, at + 0x14, s.offset + inSlot());
      put16(controlRecord, at + 0x16, s.length);
      if (s.sequence) {
        std::uint32_t page = firstSequencePage + s.sequence - 1;
        // This is the same byte order as putReference, without a type byte.
        controlRecord[at + 0x19] = static_cast<char>(page >> 16);
        controlRecord[at + 0x1A] = static_cast<char>(page & 0xFF);
        controlRecord[at + 0x1B] = static_cast<char>(page >> 8 & 0xFF);
      }
      controlRecord[at + 0x1C] = static_cast<char>(s.type);
      controlRecord[at + 0x1D] = static_cast<char>(s.nullValue);
    }
  }
  // Older files keep the collating sequence inside the control record, right after the
  // descriptors.
  if (format_ == Format::kOlder) controlRecord.replace(at, collating_.size(), collating_);
  // resize keeps the control record exactly one page long.
  controlRecord.resize(pageSize_);
}

std::string LegacyFileBuilder::olderControlRecord(std::uint32_t pages) const {
  std::string controlRecord(pageSize_, '\0');
  put16(controlRecord, 0x06, 0x0500);
  put16(controlRecord, 0x08, pageSize_);
  // All ones at the head of the deleted chain; built files delete nothing.
  putSw32(controlRecord, 0x10, 0xFFFFFFFF);
  put16(controlRecord, 0x14, static_cast<std::uint32_t>(keys_.size()));
  put16(controlRecord, 0x16, static_cast<std::uint32_t>(recordLength_));
  put16(controlRecord, 0x18, static_cast<std::uint32_t>(slotLength()));
  putSw32(controlRecord, 0x1A, static_cast<std::uint32_t>(records_.size()));
  // The page count includes the control record.
  putSw32(controlRecord, 0x26, pages);
  // Variable length is marked in two places.
  if (variable_) controlRecord[0x38] = static_cast<char>(0xFF), put16(controlRecord, 0x106, 1);
  writeDescriptors(controlRecord, kFirstDescriptor);
  return controlRecord;
}

// `usage` and `records` are parameters so that the two 6.x copies can differ.
std::string LegacyFileBuilder::version6ControlRecord(std::uint32_t usage, std::uint32_t records,
                                                     std::uint32_t logicalPages) const {
  std::string controlRecord(pageSize_, '\0');
  controlRecord.replace(0, 4, std::string("FC\0\0", 4));
  put32(controlRecord, 0x04, usage);
  put16(controlRecord, 0x08, pageSize_);
  put16(controlRecord, 0x14, static_cast<std::uint32_t>(keys_.size()));
  put16(controlRecord, 0x16, static_cast<std::uint32_t>(recordLength_));
  put16(controlRecord, 0x18, static_cast<std::uint32_t>(slotLength()));
  putSw32(controlRecord, 0x1A, records);
  put16(controlRecord, 0x22, 0xFFFF);
  // This counts logical pages plus the control record, as readVersion6PageMap expects.
  putSw32(controlRecord, 0x26, logicalPages + 1);
  put16(controlRecord, 0x4A, 0x0600);
  put16(controlRecord, 0x78, kFirstDescriptor);
  if (variable_) controlRecord[0x38] = static_cast<char>(0xFF), put16(controlRecord, 0x106, 1);
  // Descriptors begin after the per-key offset table.
  writeDescriptors(controlRecord, kFirstDescriptor + 2 * keys_.size());
  return controlRecord;
}

std::string LegacyFileBuilder::buildOlder(std::vector<Placed>& placed) const {
  // Example: 512-byte pages and 50-byte slots give 10 per page; 25 records need 3 data pages.
  std::size_t slot = slotLength(), perPage = (pageSize_ - kFirstSlot) / slot;
  std::size_t dataPages = (records_.size() + perPage - 1) / perPage;
  std::string file = olderControlRecord(static_cast<std::uint32_t>(1 + dataPages));
  for (std::size_t p = 0; p < dataPages; ++p) {
    std::string page(pageSize_, '\0');
    // The header holds the physical page number and the data bit.
    putSw32(page, 0, static_cast<std::uint32_t>(p + 1));
    put16(page, 4, 0x8000);
    for (std::size_t s = 0; s < perPage && p * perPage + s < records_.size(); ++s) {
      page.replace(kFirstSlot + s * slot, recordLength_, records_[p * perPage + s]);
      // In the older format the address equals the file offset.
      std::uint32_t at = static_cast<std::uint32_t>((p + 1) * pageSize_ + kFirstSlot + s * slot);
      placed.push_back({at, at});
    }
    file += page;
  }
  return file;
}

std::string LegacyFileBuilder::buildVersion6(std::vector<Placed>& placed) const {
  std::size_t slot = slotLength(), perPage = (pageSize_ - kFirstSlot) / slot;
  std::vector<std::string> sequences;
  if (!collating_.empty()) sequences.push_back(collating_);
  sequences.insert(sequences.end(), numbered_.begin(), numbered_.end());
  // Data pages: the first one leaves its second slot free.
  std::vector<std::string> data;
  std::vector<std::pair<std::size_t, std::size_t>> where;  // page, slot of each record
  // s advances every pass but r only when a record is placed, so the skipped slot costs a
  // position.
  for (std::size_t r = 0, p = 0, s = 0; r < records_.size(); ++s) {
    if (s == perPage) ++p, s = 0;
    if (p == data.size()) data.emplace_back(pageSize_, '\0');
    if (p == 0 && s == 1) {
      // The free slot is filled with 'Z' but has a zero counter, so readers must go by the
      // counter.
      data[0].replace(kFirstSlot + slot, slot, std::string(slot, 'Z'));
      put16(data[0], kFirstSlot + slot, 0);
      continue;
    }
    // Counter 1 marks the slot used; the record starts 2 bytes in.
    data[p].replace(kFirstSlot + s * slot, 2, "\x01\x00", 2);
    data[p].replace(kFirstSlot + s * slot + 2, recordLength_, records_[r++]);
    where.emplace_back(p, s);
  }
  std::uint32_t logicalPages = static_cast<std::uint32_t>(sequences.size() + data.size());
  // Ensures a single table pair covers every logical page.
  assert(logicalPages + 1 <= pageSize_ / 4 - 2);
  // Pages are placed in reverse: with 3 logical pages, logical 1 is physical 6 and logical 3 is
  // physical 4.
  auto physical = [&](std::uint32_t logical) { return 4 + logicalPages - logical; };
  std::uint32_t firstData = static_cast<std::uint32_t>(sequences.size()) + 1;
  // The stale page sits right after the last live page.
  std::uint32_t stalePhysical = 4 + logicalPages;

  std::string file(std::uint64_t{pageSize_} * (stalePhysical + 1), '\0');
  auto pageAt = [&](std::uint32_t physicalPage) { return std::uint64_t{physicalPage} * pageSize_; };
  auto records = static_cast<std::uint32_t>(records_.size());
  // Only the copy with usage 5 carries the true record count; the other is 7 higher.
  file.replace(0, pageSize_, version6ControlRecord(4, records + 7, logicalPages));
  file.replace(pageSize_, pageSize_, version6ControlRecord(5, records, logicalPages));
  for (std::uint32_t copy = 0; copy < 2; ++copy) {
    std::uint64_t table = pageAt(2 + copy);
    file.replace(table, 2, "PP");
    put32(file, table + 4, 1 + copy);  // the second copy is the active one
    for (std::uint32_t logical = 1; logical <= logicalPages; ++logical) {
      std::uint8_t type = logical < firstData ? 'A' : 'D';
      // The inactive copy points the first data page at the stale page, so only a reader that
      // follows the active copy, which has usage 2, sees current data.
      std::uint32_t target = copy == 0 && logical == firstData ? stalePhysical : physical(logical);
      putReference(file, table + 8 + 4 * (logical - 1), type, target);
    }
  }
  for (std::uint32_t i = 0; i < sequences.size(); ++i) {
    std::uint64_t page = pageAt(physical(i + 1));
    // Each sequence page names its own logical page with type 'A'.
    putReference(file, page, 'A', i + 1);
    file.replace(page + kFirstSlot, sequences[i].size(), sequences[i]);
  }
  for (std::uint32_t p = 0; p < data.size(); ++p) {
    std::uint32_t logical = firstData + p;
    // addVersion6Page checks this self-reference.
    putReference(data[p], 0, 'D', logical);
    put16(data[p], 4, 0x8000);
    file.replace(pageAt(physical(logical)), pageSize_, data[p]);
  }
  // The stale copy: the first data page before its first record changed.
  file.replace(pageAt(stalePhysical), pageSize_, data[0]);
  // This flips a byte of the first record's content; the stale header still names the right
  // logical page, so only the table choice tells the pages apart.
  file[pageAt(stalePhysical) + kFirstSlot + 2] ^= 0x55;
  for (const auto& [p, s] : where) {
    std::uint64_t inPage = kFirstSlot + s * slot;
    // The offset uses the physical page and the address the logical one.
    placed.push_back({pageAt(physical(firstData + static_cast<std::uint32_t>(p))) + inPage,
                      static_cast<std::uint32_t>((firstData + p) * pageSize_ + inPage)});
  }
  return file;
}

// Duplicate links: every record of a value points at the one inserted
// before and after it.
void LegacyFileBuilder::writeLinks(std::string& file, const std::vector<Placed>& placed) const {
  // Links follow the record and the variable-length word: previous then next, each a swapped-word
  // 32-bit address.
  std::size_t link = inSlot() + recordLength_ + (variable_ ? 4 : 0);
  for (const auto& k : keys_) {
    if (!(k.front().flags & kDuplicates)) continue;
    // Maps each key value to the index of the latest record that has it.
    std::map<std::string, std::size_t> last;
    for (std::size_t r = 0; r < records_.size(); ++r) {
      std::string value;
      // The key value is the raw concatenation of its segment bytes.
      for (const SegmentDescriptorFields& s : k) value += records_[r].substr(s.offset, s.length);
      std::uint32_t prev = 0xFFFFFFFF;
      if (auto it = last.find(value); it != last.end()) {
        prev = placed[it->second].address;
        // Patches the earlier record's next link to point at this one.
        putSw32(file, placed[it->second].offset + link + 4, placed[r].address);
      }
      // Example: if records 0 and 2 share a value, record 0 gets prev all ones and next
      // address(2), and record 2 gets prev address(0) and next all ones.
      putSw32(file, placed[r].offset + link, prev);
      putSw32(file, placed[r].offset + link + 4, 0xFFFFFFFF);
      last[value] = r;
    }
    link += 8;
  }
}

std::string LegacyFileBuilder::build() const {
  std::vector<Placed> placed;
  std::string file = format_ == Format::kOlder ? buildOlder(placed) : buildVersion6(placed);
  if (variable_) {
    // Each record's variable-length word, right after the record, is set to all ones.
    for (const Placed& p : placed) putSw32(file, p.offset + inSlot() + recordLength_, 0xFFFFFFFF);
  }
  writeLinks(file, placed);
  return file;
}

}  // namespace pf::recordmanager::legacy::testing
