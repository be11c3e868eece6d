// Identity, lifetime and aggregation.
#include "dll.h"

namespace quorel::test {
namespace {

CComPtr<IUnknown> Query(IUnknown* object, REFIID iid) {
  // A null object gives null and the HRESULT is dropped, so calls can be nested and a failure
  // shows in the caller's comparison.
  CComPtr<IUnknown> result;
  if (object) object->QueryInterface(iid, result.ReceiveVoid());
  return result;
}

HRESULT GetClassObject(REFCLSID clsid, void** result) {
  return Export<decltype(DllGetClassObject)>("DllGetClassObject")(clsid, IID_IClassFactory, result);
}

TEST_P(EitherApo, EveryInterfaceLeadsBackToOneIdentity) {
  // The pointer for the class's own interface must itself be the identity. COM lets other
  // interfaces have other addresses, but asking any of them for IUnknown must give this one
  // pointer.
  const CComPtr<IUnknown> identity = Query(host.apo, GetParam().ownInterface);
  ASSERT_TRUE(identity);
  for (const IID& iid : {IID_IAudioProcessingObject, IID_IAudioProcessingObjectRT,
                         IID_IAudioProcessingObjectConfiguration, IID_IAudioSystemEffects,
                         IID_IAudioSystemEffects2, IID_IMMNotificationClient}) {
    EXPECT_TRUE(Query(Query(host.apo, iid), IID_IUnknown) == identity) << GuidText(iid);
  }

  // Starts non-null, so the check for null below proves that the refused call cleared it.
  void* result = this;
  EXPECT_EQ(host.apo->QueryInterface(IID_IClassFactory, &result), E_NOINTERFACE);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(host.apo->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_P(EitherApo, InAnAggregateTakesTheOuterObjectsIdentity) {
  // Counted answers every interface with itself, so getting &outer back from a query shows that
  // the inner object delegated it.
  Counted<IUnknown> outer;
  CComPtr<IUnknown> inner;
  const auto create = [&](REFIID iid) {
    return CoCreateInstance(GetParam().clsid, &outer, CLSCTX_INPROC_SERVER, iid,
                            inner.ReceiveVoid());
  };
  // COM lets an aggregated object be created only through IUnknown, because the outer object needs
  // the inner one's own, non-delegating IUnknown.
  EXPECT_EQ(create(IID_IAudioProcessingObject), CLASS_E_NOAGGREGATION);
  ASSERT_EQ(create(IID_IUnknown), S_OK);
  EXPECT_EQ(outer.references, 0);
  EXPECT_TRUE(Query(inner, IID_IUnknown) == inner);
  {
    const CComPtr<IUnknown> apo = Query(inner, IID_IAudioProcessingObject);
    // References to the inner object's other interfaces count on the outer one; the end of the
    // block gives this one back.
    EXPECT_EQ(outer.references, 1);
    EXPECT_TRUE(Query(apo, IID_IUnknown) == &outer);
  }
  EXPECT_EQ(outer.references, 0);
}

TEST(Module, IsHeldByObjectsOfferedFormatsAndServerLocks) {
  CComPtr<IClassFactory> factory;
  EXPECT_EQ(GetClassObject(IID_IUnknown, factory.ReceiveVoid()), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(GetClassObject(CLSID_QuorelDspSpkAPOMFX, nullptr), E_POINTER);
  ASSERT_EQ(GetClassObject(CLSID_QuorelDspSpkAPOMFX, factory.ReceiveVoid()), S_OK);
  factory->LockServer(TRUE);
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  factory->LockServer(FALSE);

  CComPtr<IAudioProcessingObject> apo;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, apo.ReceiveVoid()), E_NOINTERFACE);
  // The factory is still held here, so S_OK shows both that a factory alone does not hold the
  // module and that a failed creation leaves nothing counted.
  EXPECT_EQ(CanUnloadNow(), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IAudioProcessingObject, apo.ReceiveVoid()), S_OK);
  EXPECT_EQ(CanUnloadNow(), S_FALSE);

  CComPtr<IAudioMediaType> tooFast, offered;
  // 1 MHz is answered with a counter-offer, which must hold the module even after the APO has
  // gone. tooFast lives until the end of the test and does not count.
  CreateMediaType(FloatFormat(2, 1e6f), tooFast.Receive());
  ASSERT_EQ(apo->IsInputFormatSupported(nullptr, tooFast, offered.Receive()), S_FALSE);
  apo = nullptr;
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  offered = nullptr;
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

// The real enumerator cannot be made to fail, nor asked who is subscribed. For as long as this one
// lives, COM hands it out instead.
struct ObservedEnumerator : Counted<IMMDeviceEnumerator> {
  struct Factory : Counted<IClassFactory> {
    HRESULT CreateInstance(IUnknown*, REFIID iid, void** result) override {
      return product->QueryInterface(iid, result);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
    IUnknown* product = nullptr;
  };

  ObservedEnumerator() {
    factory.product = this;
    CoRegisterClassObject(CLSID_MMDeviceEnumerator, &factory, CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &cookie);
  }
  ~ObservedEnumerator() { CoRevokeClassObject(cookie); }

  HRESULT EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override { return E_NOTIMPL; }
  HRESULT GetDefaultAudioEndpoint(EDataFlow, ERole, IMMDevice**) override { return E_NOTIMPL; }
  HRESULT GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }

  HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient*) override {
    subscribers += SUCCEEDED(answer);
    return answer;
  }

  // A last notification, still on its way.
  HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override {
    // Wrapped in a counted pointer, so that an object which unsubscribes during its final release
    // sees its count rise and fall once more.
    CComPtr<IMMNotificationClient>(client)->OnPropertyValueChanged(L"", EffectsEnablePropertyKey);
    // Unconditional, so unsubscribing after a refused subscription leaves -1, which the test's
    // final check for 0 catches.
    --subscribers;
    return S_OK;
  }

  Factory factory;
  DWORD cookie = 0;
  HRESULT answer = S_OK;
  int subscribers = 0;
};

TEST_P(EitherApo, SubscribesOnceAndUnsubscribesOnlyIfItDid) {
  Counted<IUnknown> aggregate;
  const std::pair<IUnknown*, HRESULT> cases[] = {
      {nullptr, S_OK}, {nullptr, E_ACCESSDENIED}, {&aggregate, S_OK}};
  for (const auto& [outer, answer] : cases) {
    ObservedEnumerator enumerator;
    enumerator.answer = answer;
    {
      CComPtr<IUnknown> object;
      ASSERT_EQ(CoCreateInstance(GetParam().clsid, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 object.ReceiveVoid()),
                S_OK);
      CComPtr<IAudioProcessingObject> apo;
      ASSERT_EQ(object->QueryInterface(IID_IAudioProcessingObject, apo.ReceiveVoid()), S_OK);
      APOInitSystemEffects init{};
      init.pAPOSystemEffectsProperties = host.effectsProperties;
      EXPECT_EQ(apo->Initialize(sizeof init, reinterpret_cast<BYTE*>(&init)), answer);
      // A repeated call must neither subscribe a second time, which would make the count 2, nor
      // disturb the first subscription.
      apo->Initialize(sizeof init, reinterpret_cast<BYTE*>(&init));
      EXPECT_EQ(enumerator.subscribers, SUCCEEDED(answer));
    }
    EXPECT_EQ(aggregate.references, 0);
    EXPECT_EQ(enumerator.subscribers, 0);
    EXPECT_EQ(enumerator.references, 0);
  }
}

}  // namespace
}  // namespace quorel::test
