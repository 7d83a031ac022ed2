#include "support/temp_root.h"

#include "platform/inisettings.h"
#include "platform/tcpports.h"

void TempRootTest::anyFreePorts() {
    for (TcpService s : {TcpService::Terminal1, TcpService::Terminal2, TcpService::Terminal3,
                         TcpService::Terminal4, TcpService::KitchenDisplay, TcpService::Validator,
                         TcpService::SocketReset, TcpService::PassengerCount})
        IniSettings::setValue(servicePortKey(s), 0);
}
