#include "queue.h"

namespace tamrel {

using namespace tdq;

namespace {

template <class Find>
TdqStatus findMachine(TDQ_QUEUE handle, TDQ_MACHINE* machine, Find find) {
    return withQueue(handle, machine, [&](Queue& queue) {
        return queue.machines.fetch(queue.machines.mark(find(queue.machines)), machine);
    });
}

}  // namespace

TdqStatus TDQMACHINEGET(TDQ_QUEUE handle, TDQ_MACHINE* machine) {
    return findMachine(handle, machine,
                       [&](auto& table) { return table.findKey(Net_AddressToText(machine->Nic)); });
}

TdqStatus TDQMACHINEUPDATE(TDQ_QUEUE handle, TDQ_MACHINE* machine) {
    return changeQueue(handle, isStorable(machine), [&](Queue& queue) {
        const Timestamp now = Timestamp::now();
        machine->MachKey.assignCut(Net_AddressToText(machine->Nic));
        machine->UpdateDate = now.date();
        machine->UpdateTime = now.time();

        Table<TDQ_MACHINE>& table = queue.machines;
        const TdqStatus found = table.findKey(machine->MachKey);
        TAMREL_TRY_CODE(renamed(found, kTdqNotFound, kTdqOk));
        table.take(*machine);
        return table.outcome(found == kTdqOk ? table.update() : table.add());
    });
}

TdqStatus TDQMACHINEFINDFIRST(TDQ_QUEUE handle, TDQ_MACHINE* machine) {
    return findMachine(handle, machine, [](auto& table) { return table.findFrom(""); });
}

TdqStatus TDQMACHINEFINDNEXT(TDQ_QUEUE handle, TDQ_MACHINE* machine) {
    return findMachine(handle, machine, [](auto& table) { return table.markNext(); });
}

TdqStatus TDQMACHINEREAD(TDQ_QUEUE handle, TDQ_MACHINE* machine) {
    return findMachine(handle, machine, [](auto& table) { return table.findMarked(); });
}

}  // namespace tamrel
