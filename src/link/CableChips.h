#pragma once
// The USB serial chips that programming cables are commonly built on. The connection doctor
// names them, and the package's udev rule (packaging/60-kx5n-cable.rules) matches exactly these:
// a test holds the two together.

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace kx5n {

struct CableChip {
    quint16 VendorId;
    quint16 ProductId;
    const char* Name;   // as the chip's maker names the family
    const char* Driver; // the kernel's serial driver for it, which modprobe loads
};

inline constexpr std::array<CableChip, 7> kCableChips = {{
    {0x1a86, 0x7523, "CH340/CH341", "ch341"},
    {0x1a86, 0x5523, "CH340/CH341", "ch341"},
    {0x067b, 0x2303, "PL2303", "pl2303"},
    {0x067b, 0x23a3, "PL2303", "pl2303"},
    {0x10c4, 0xea60, "CP210x", "cp210x"},
    {0x0403, 0x6001, "FTDI", "ftdi_sio"},
    {0x0403, 0x6015, "FTDI", "ftdi_sio"},
}};

// The chip of a USB vendor:product, when it is one of kCableChips.
std::optional<CableChip> FindCableChip(quint16 vendorId, quint16 productId);

// "1a86:7523": as lsusb and the udev rule write a vendor:product.
QString UsbIdText(quint16 vendorId, quint16 productId);

} // namespace kx5n
